#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tracktide {

// Where the program's help page is: installed beside the program's data, or
// in the build tree; empty when it is in neither. The page in `language`
// ("de") where it exists, else the English one; without a language, in the
// language the program speaks.
QString helpPagePath();
QString helpPagePath(const QString& language);
// The help page among `folders` (in their order): tracktide-help.LANGUAGE.html
// where one exists, else tracktide-help.html; empty when neither does.
QString helpPageIn(const QStringList& folders, const QString& language);
// Opens the help page in the desktop's browser without waiting. When the
// desktop cannot open it (no xdg-open or handler, or it fails), or the page
// is not installed, the page shows in the program's own help window instead.
void showHelp();
void showHelp(const QString& page);
// The program's own help window (one at a time), shown and raised.
QWidget* showHelpWindow();

}  // namespace tracktide
