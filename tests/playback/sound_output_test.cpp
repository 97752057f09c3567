// Whether any sound output could exist, judged from a made-up file system.
#include "playback/sound_output.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

using namespace tracktide;
namespace fs = std::filesystem;

namespace {

// One file layout, an optional pulse server and the answer soundOutputMayExist must give for it.
struct Case {
    const char* name;
    std::vector<const char*> files;  // made under the root; "home/" and "run/user/" are the user's
    // Only remote_pulse sets a server; it expects true with no files at all.
    const char* pulseServer = "";
    bool expected;
};

// Lets gtest print the case's name rather than its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SoundOutputCase : public ::testing::TestWithParam<Case> {};

TEST_P(SoundOutputCase, IsFoundWhereverOneCouldBe) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    // dev/shm, home and run/user exist in every case, so cases differ only by the files they list.
    fs::create_directories(root / "dev/shm");
    fs::create_directories(root / "home");
    fs::create_directories(root / "run/user");
    for (const char* file : c.files) {
        // Parent folders are made first; each file then gets a single byte.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file).put('x');
    }
    SoundPlaces places;
    // Every place the check looks is set inside the temporary root.
    places.root = root;
    places.runtimeDir = root / "run/user";
    places.home = root / "home";
    places.pulseServer = c.pulseServer;
    EXPECT_EQ(soundOutputMayExist(places), c.expected);
}

// Control-only device nodes and a leftover jack database must count as no output. A pcm device,
// dsp, pulse or pipewire sockets, a server name, a jack shm file or an ALSA configuration each
// count as one. Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Places, SoundOutputCase,
    ::testing::Values(
        Case{"nothing_at_all", {}, "", false},
        Case{"sound_cards_control_only", {"dev/snd/controlC0", "dev/snd/timer"}, "", false},
        Case{"jack_left_only_its_database", {"dev/shm/jack_db-0"}, "", false},
        Case{"sound_card", {"dev/snd/pcmC0D0p"}, "", true},
        Case{"oss_device", {"dev/dsp"}, "", true},
        Case{"pulse_or_pipewire_pulse", {"run/user/pulse/native"}, "", true},
        Case{"pipewire", {"run/user/pipewire-0"}, "", true},
        Case{"system_wide_pulse", {"run/pulse/native"}, "", true},
        Case{"remote_pulse", {}, "tcp:speakers.local", true},
        Case{"jack_server", {"dev/shm/jack_default_0_0"}, "", true},
        Case{"alsa_configured_by_the_system", {"etc/asound.conf"}, "", true},
        Case{"alsa_configured_by_the_user", {"home/.asoundrc"}, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
