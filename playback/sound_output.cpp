/*
 * Decides from cheap hints whether any sound server or device might exist. ofThisSession reads the
 * environment once. soundOutputMayExist then tries server addresses, sockets in the runtime
 * folder, and last system sockets, device nodes, JACK shared-memory entries and ALSA configuration
 * under root. Filesystem errors count as absence and throw nothing.
 */
#include "sound_output.h"

#include <cstdlib>
#include <string_view>

namespace tracktide {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives an empty string, which the checks treat as absent.
    return value ? value : "";
}

bool present(const fs::path& path) {
    std::error_code error;
    // symlink_status makes a dangling link count as present. On error the status is not-found, so
    // the result is false.
    return !path.empty() && fs::exists(fs::symlink_status(path, error));
}

bool hasEntryStartingWith(const fs::path& folder, std::string_view prefix) {
    std::error_code error;
    // A missing or unreadable folder gives false; iteration stops at the first error.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().native().starts_with(prefix)) return true;
    return false;
}

// A JACK server's sockets; libjack leaves "jack_db-UID" behind even when no
// server ever ran.
bool jackServerRunning(const fs::path& shm, const std::string& server) {
    return hasEntryStartingWith(shm, "jack_" + server + "_") || hasEntryStartingWith(shm, "jack-");
}

}  // namespace

SoundPlaces SoundPlaces::ofThisSession() {
    SoundPlaces places;
    places.runtimeDir = environment("XDG_RUNTIME_DIR");
    places.home = environment("HOME");
    places.pulseServer = environment("PULSE_SERVER");
    places.pipewireRemote = environment("PIPEWIRE_REMOTE");
    // Only a non-empty value replaces the default server name.
    if (std::string jack = environment("JACK_DEFAULT_SERVER"); !jack.empty()) places.jackServer = jack;
    return places;
}

bool soundOutputMayExist(const SoundPlaces& places) {
    // A named server address is enough; it is not checked.
    if (!places.pulseServer.empty() || !places.pipewireRemote.empty()) return true;
    if (!places.runtimeDir.empty() &&
        (present(places.runtimeDir / "pulse/native") || hasEntryStartingWith(places.runtimeDir, "pipewire-")))
        return true;
    // Every system path is taken under root, so the checks can look at another tree.
    const fs::path& root = places.root;
    return present(root / "run/pulse/native") || present(root / "var/run/pulse/native") ||
           hasEntryStartingWith(root / "dev/snd", "pcm") || hasEntryStartingWith(root / "dev", "dsp") ||
           jackServerRunning(root / "dev/shm", places.jackServer) || present(root / "etc/asound.conf") ||
           (!places.home.empty() && present(places.home / ".asoundrc"));
}

}  // namespace tracktide
