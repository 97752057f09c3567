#pragma once

#include <QString>
#include <QStringView>

namespace tracktide {

// A key that orders texts as people read them when compared as plain
// strings: each run of digits becomes its length and then its digits without
// leading zeros, so "2" comes before "10". Make it once for each text and
// compare the keys many times: a sort of thousands stays cheap. Give the
// text already case folded for an order that ignores case.
QString naturalSortKey(QStringView text);

// Compares two texts by their natural sort keys ("007" and "7" are equal).
// Negative, zero or positive, as for strcmp.
int naturalCompare(QStringView a, QStringView b);

}  // namespace tracktide
