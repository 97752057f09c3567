#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <vector>

namespace tracktide::test {

// Answers every message box that opens while it lives with its default
// button (or `answer`), keeping the texts it saw.
class MessageCatcher {
public:
    explicit MessageCatcher(QMessageBox::StandardButton answer = QMessageBox::NoButton) : answer_(answer) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            texts.push_back(box->text());
            QAbstractButton* button = answer_ != QMessageBox::NoButton ? box->button(answer_) : nullptr;
            if (button)
                button->click();
            else
                box->done(0);
        });
        timer_.start();
    }

    std::vector<QString> texts;

private:
    QMessageBox::StandardButton answer_;
    QTimer timer_;
};

}  // namespace tracktide::test
