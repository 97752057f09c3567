#pragma once

#include "playback/audio_output.h"

#include <cstdlib>
#include <string>

namespace tracktide::test {

// Media made by tests/media/make-media before the tests run.
inline std::string mediaPath(const std::string& name) { return std::string(TRACKTIDE_TEST_MEDIA) + "/" + name; }

// Where the engine tests send their sound: a synchronised fake sink, or, run
// again with TRACKTIDE_TEST_PULSE naming the private sound server ctest
// starts, the desktop's own path through it, as users hear it.
inline AudioOutput testAudioOutput() {
    const char* server = std::getenv("TRACKTIDE_TEST_PULSE");
    if (!server || !*server) return AudioOutput::SyncFake;
    ::setenv("PULSE_SERVER", server, 1);
    return AudioOutput::Desktop;
}

}  // namespace tracktide::test
