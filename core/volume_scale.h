#pragma once

#include <cmath>

namespace tracktide {

// The player's volume scale: hundredths of a decibel, 0 the loudest and
// -10000 the quietest, against the linear gain sound elements take.
inline double gainOfLevel(int level) { return std::pow(10.0, level / 2000.0); }
inline int levelOfGain(double gain) { return static_cast<int>(std::lround(2000.0 * std::log10(gain))); }

}  // namespace tracktide
