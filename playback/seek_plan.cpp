#include "seek_plan.h"

#include <cmath>

namespace tracktide {

namespace {

// Some demuxers (16-bit PCM .au) end at once on an open stop, so a stop is
// set, but well past the duration: an estimated duration (an mp3 without a
// Xing header) must not cut the media short.
double openStop(double duration) { return duration * 2 + 3600; }

}  // namespace

std::optional<double> selectionBound(double from, std::optional<double> selectionEnd,
                                     std::optional<double> duration) {
    if (selectionEnd && std::isfinite(*selectionEnd) && *selectionEnd > from && (!duration || *selectionEnd < *duration))
        return selectionEnd;
    return std::nullopt;
}

std::optional<Seek> planSeek(SeekAsk ask, const SeekInputs& in) {
    const std::optional<double> bound = selectionBound(in.from, in.selectionEnd, in.duration);
    switch (ask) {
    case SeekAsk::MoveTo:
        break;
    case SeekAsk::SelectionEnd:
        // An end at or past the media's end, known or estimated, leaves the
        // segment open: a refined duration never interrupts the sound.
        if (bound == in.appliedBound) return std::nullopt;
        break;
    case SeekAsk::Start:
        if (in.from <= 0 && in.rate == 1.0 && !bound) return std::nullopt;
        break;
    }
    Seek seek;
    seek.start = in.from;
    seek.rate = in.rate;
    seek.bound = bound;
    if (bound)
        seek.stop = bound;
    else if (in.duration)
        seek.stop = openStop(*in.duration);
    return seek;
}

}  // namespace tracktide
