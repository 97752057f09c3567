#pragma once

#include "playback/audio_output.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace tracktide::test {

// Media made by tests/media/make-media before the tests run.
inline std::string mediaPath(const std::string& name) { return std::string(TRACKTIDE_TEST_MEDIA) + "/" + name; }

// Where the engine tests send their sound: a synchronised fake sink, or, run
// again with TRACKTIDE_TEST_AUDIO=desktop, the desktop's own path (the
// private sound server ctest starts), as users hear it.
inline AudioOutput testAudioOutput() {
    const char* chosen = std::getenv("TRACKTIDE_TEST_AUDIO");
    return chosen && std::strcmp(chosen, "desktop") == 0 ? AudioOutput::Desktop : AudioOutput::SyncFake;
}

}  // namespace tracktide::test
