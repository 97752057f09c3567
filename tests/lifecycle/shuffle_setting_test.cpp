// Shuffle kept in settings.ini beside the other display choices.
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

TEST(ShuffleSetting, IsWrittenAndReadBackByAFreshSettingsObject) {
    for (bool shuffle : {true, false}) {
        for (bool showTitles : {true, false}) {
            QTemporaryDir dir;
            Settings written;
            written.shuffle = shuffle;
            written.showTitles = showTitles;
            ASSERT_TRUE(written.write(folderOf(dir)).ok);
            const Settings read = Settings::read(folderOf(dir));
            EXPECT_EQ(read.shuffle, shuffle) << showTitles;
            EXPECT_EQ(read.showTitles, showTitles) << shuffle;
        }
    }
}

TEST(ShuffleSetting, IsOffWithoutAClearLine) {
    struct Case {
        const char* content;
        bool shuffle;
    };
    for (const Case& c : {Case{"", false}, Case{"show-titles=1\r\n", false}, Case{"shuffle=1\r\n", true},
                          Case{"shuffle=1", true}, Case{"shuffle=1\n", true}, Case{"shuffle=yes\r\n", false},
                          Case{"shuffle=1\r\nshuffle=0\r\n", false}, Case{" shuffle=1\r\n", false}}) {
        QTemporaryDir dir;
        writeText(dir, c.content);
        EXPECT_EQ(Settings::read(folderOf(dir)).shuffle, c.shuffle) << '"' << c.content << '"';
    }
    QTemporaryDir none;
    EXPECT_FALSE(Settings::read(folderOf(none)).shuffle) << "no file at all";
}
