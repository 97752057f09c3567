#pragma once

#include <QStringView>

namespace tracktide {

// Compares two texts as people read them: runs of digits as numbers ("2"
// before "10", "007" after "7" only when all else is equal), the rest character by
// character. Give both already case folded for an order that ignores case.
// Negative, zero or positive, as for strcmp.
int naturalCompare(QStringView a, QStringView b);

}  // namespace tracktide
