#pragma once

#include <QWidget>

namespace tracktide {

// Greets the user on the first run and offers the help page.
class WelcomeWindow : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeWindow(QWidget* parent = nullptr);

protected:
    // Enter is Continue and Escape closes, whichever button has focus.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tracktide
