#pragma once

#include <optional>

namespace tracktide {

// What asks for a seek.
enum class SeekAsk {
    MoveTo,        // a new position, a new rate, or the picture brought back: always seeks
    SelectionEnd,  // a new selection end: seeks only when it changes where playback stops
    Start,         // the first preroll of a load: seeks only when the default segment will not do
};

struct SeekInputs {
    double from = 0;                        // where playback is to go on from
    double rate = 1.0;
    std::optional<double> selectionEnd;     // +infinity: open
    std::optional<double> duration;         // known or estimated
    std::optional<double> appliedBound;     // where the segment playing now stops; nothing while open
};

struct Seek {
    double start = 0;
    double rate = 1.0;
    std::optional<double> stop;   // the segment's stop; nothing: none set
    std::optional<double> bound;  // the selection end that stop stands for; nothing while open
};

// Where the selection stops playback begun at `from`: nothing when it
// bounds nothing there (open, at or past the media's end, or at or behind
// `from`).
std::optional<double> selectionBound(double from, std::optional<double> selectionEnd,
                                     std::optional<double> duration);

// The seek to make for `ask`, or nothing when none is needed. A pure
// function of its inputs.
std::optional<Seek> planSeek(SeekAsk ask, const SeekInputs& in);

}  // namespace tracktide
