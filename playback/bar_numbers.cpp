/*
 * Converts between the player's seconds and rates and the locale-formatted text of the bar and
 * speed fields.
 */
#include "bar_numbers.h"

#include <QLocale>

#include <cfenv>
#include <cmath>

namespace tracktide {

double roundHalfEven(double seconds) {
    const int old = std::fegetround();
    // Round-to-nearest sends ties to even, so 2.5 gives 2 and 3.5 gives 4; the caller's rounding
    // mode is restored.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(seconds);
    std::fesetround(old);
    return rounded;
}

std::optional<double> fieldNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> barNumber(const QString& text) {
    const auto value = fieldNumber(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const double rounded = roundHalfEven(*value);
    // Accepts -32768 to 32767, the full qint16 range.
    if (rounded < -kBarLimit - 1 || rounded > kBarLimit) return std::nullopt;
    return static_cast<int>(rounded);
}

QString rateText(double rate) { return QLocale().toString(rate, 'g', QLocale::FloatingPointShortest); }

}  // namespace tracktide
