#pragma once

#include <filesystem>
#include <string>

namespace tracktide {

// Where a sound server or sound device would show itself.
struct SoundPlaces {
    std::filesystem::path root = "/";  // the devices and system sockets under it
    std::filesystem::path runtimeDir;  // $XDG_RUNTIME_DIR
    std::filesystem::path home;
    std::string pulseServer;           // $PULSE_SERVER
    std::string pipewireRemote;        // $PIPEWIRE_REMOTE
    std::string jackServer = "default";  // $JACK_DEFAULT_SERVER

    static SoundPlaces ofThisSession();
};

// False only when nothing could possibly play sound: no sound server, no
// sound device and no ALSA configuration that could lead elsewhere. Then
// probing each audio sink in turn is pointless and costs a tenth of a second.
bool soundOutputMayExist(const SoundPlaces& places);

}  // namespace tracktide
