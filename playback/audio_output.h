#pragma once

namespace tracktide {

enum class AudioOutput {
    Desktop,   // the desktop's default output
    SyncFake,  // discarded, but in real time: for tests and benchmarks
};

}  // namespace tracktide
