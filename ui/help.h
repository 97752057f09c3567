#pragma once

#include <QString>

namespace tracktide {

// Where the program's help page is: installed beside the program's data, or
// in the build tree.
QString helpPagePath();
// Opens the help page in the desktop's browser without waiting; a failure is
// ignored.
void showHelp();

}  // namespace tracktide
