#pragma once

#include <functional>

class QObject;

namespace tracktide {

// The one pattern for every text the program shows: set it inside `apply`
// through tr() (or QCoreApplication::translate outside a QObject class).
// `apply` runs now and again after every change of language, for as long as
// `owner` lives, so the text follows Options > Language at once:
//     followLanguage(button, [button] { button->setToolTip(MainWindow::tr("Play")); });
void followLanguage(QObject* owner, std::function<void()> apply);

}  // namespace tracktide
