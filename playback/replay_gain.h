#pragma once

namespace tracktide {

// How sound is levelled by the ReplayGain (or R128) gains a file carries.
enum class ReplayGainMode {
    Off,    // played as it is
    Track,  // each file by its own gain
    Album,  // by its album's gain, so an album keeps its own loud and soft; the track gain where no album gain
};

}  // namespace tracktide
