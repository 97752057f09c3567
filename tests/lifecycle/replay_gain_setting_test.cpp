// ReplayGain's mode kept in settings.ini beside the other choices.
#include "lifecycle/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;

namespace {
std::string folderOf(const QTemporaryDir& dir) { return dir.path().toStdString() + "/"; }

void writeText(const QTemporaryDir& dir, const char* text) {
    QFile file(dir.path() + "/settings.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
}  // namespace

TEST(ReplayGainSetting, IsWrittenAndReadBackWithTheOtherChoices) {
    // Every mode round-trips, each in a fresh folder.
    for (ReplayGainMode mode : {ReplayGainMode::Off, ReplayGainMode::Track, ReplayGainMode::Album}) {
        QTemporaryDir dir;
        Settings written;
        written.replayGain = mode;
        written.shuffle = true;
        ASSERT_TRUE(written.write(folderOf(dir)).ok);
        const Settings read = Settings::read(folderOf(dir));
        EXPECT_EQ(read.replayGain, mode);
        EXPECT_TRUE(read.shuffle) << "the other choices stay";
    }
}

TEST(ReplayGainSetting, IsOffWithoutAClearLine) {
    struct Case {
        const char* content;
        ReplayGainMode mode;
    };
    // Only exact lowercase values count, so "Album", "loud" and a line with a leading space all
    // leave ReplayGain off. The last replaygain line wins, and LF or no line end at all is
    // accepted.
    for (const Case& c : {Case{"", ReplayGainMode::Off}, Case{"shuffle=1\r\n", ReplayGainMode::Off},
                          Case{"replaygain=track\r\n", ReplayGainMode::Track},
                          Case{"replaygain=album", ReplayGainMode::Album},
                          Case{"replaygain=album\n", ReplayGainMode::Album},
                          Case{"replaygain=Album\r\n", ReplayGainMode::Off},
                          Case{"replaygain=loud\r\n", ReplayGainMode::Off},
                          Case{"replaygain=album\r\nreplaygain=off\r\n", ReplayGainMode::Off},
                          Case{" replaygain=track\r\n", ReplayGainMode::Off}}) {
        QTemporaryDir dir;
        writeText(dir, c.content);
        EXPECT_EQ(Settings::read(folderOf(dir)).replayGain, c.mode) << '"' << c.content << '"';
    }
    QTemporaryDir none;
    // A folder with no settings.ini reads as off.
    EXPECT_EQ(Settings::read(folderOf(none)).replayGain, ReplayGainMode::Off) << "no file at all";
}
