#pragma once

#include <QString>

#include <limits>
#include <optional>

namespace tracktide {

// The bars hold whole seconds as 16-bit integers.
inline constexpr int kBarLimit = std::numeric_limits<qint16>::max();

// Rounds to the nearest whole number, halves to the even neighbour, as every
// conversion from the player's seconds to a bar does.
double roundHalfEven(double seconds);
// Reads a field as a number by the locale's rules, rounded for a bar;
// nothing for text that is not a number or does not fit a 16-bit bar.
std::optional<int> barNumber(const QString& text);
// Reads a field as a number by the locale's rules, unrounded.
std::optional<double> fieldNumber(const QString& text);
// The rate as the speed field shows it: shortest decimal form, the locale's
// separator (1, 1.5, 0.01).
QString rateText(double rate);

}  // namespace tracktide
