#pragma once

#include <QWidget>

namespace tracktide {

// Greets the user on the first run and offers the help page.
class WelcomeWindow : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeWindow(QWidget* parent = nullptr);
};

}  // namespace tracktide
