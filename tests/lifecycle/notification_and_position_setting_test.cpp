// Notifications and the window's position, kept in settings.ini beside the
// other display choices.
#include "lifecycle/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;

namespace {
std::string folderOf(const QTemporaryDir& dir) { return dir.path().toStdString() + "/"; }

// ASSERT_TRUE returns only from this helper on failure. The QFile closes as it goes out of scope,
// before any read.
void writeText(const QTemporaryDir& dir, const char* text) {
    QFile file(dir.path() + "/settings.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
}  // namespace

TEST(NotificationAndPositionSetting, AreWrittenAndReadBackWithTheOthers) {
    for (bool notifications : {true, false}) {
        for (const std::optional<QPoint>& position :
             {std::optional<QPoint>(), std::optional<QPoint>(QPoint(12, 34)), std::optional<QPoint>(QPoint(-1920, -8))}) {
            QTemporaryDir dir;
            Settings written;
            written.shuffle = true;
            written.notifications = notifications;
            written.windowPosition = position;
            ASSERT_TRUE(written.write(folderOf(dir)).ok);
            const Settings read = Settings::read(folderOf(dir));
            EXPECT_EQ(read.notifications, notifications);
            // Comparing optionals also checks that an absent position stays absent.
            EXPECT_EQ(read.windowPosition, position);
            EXPECT_TRUE(read.shuffle) << "the other choices stay";
        }
    }
}

TEST(NotificationAndPositionSetting, NotificationsAreOnWithoutAClearLine) {
    struct Case {
        const char* content;
        bool notifications;
    };
    // Only the exact value 0 turns notifications off, "no" does not, and the last notifications
    // line wins.
    for (const Case& c : {Case{"", true}, Case{"shuffle=1\r\n", true}, Case{"notifications=0\r\n", false},
                          Case{"notifications=0", false}, Case{"notifications=no\r\n", true},
                          Case{"notifications=0\r\nnotifications=1\r\n", true}}) {
        QTemporaryDir dir;
        writeText(dir, c.content);
        EXPECT_EQ(Settings::read(folderOf(dir)).notifications, c.notifications) << '"' << c.content << '"';
    }
    QTemporaryDir none;
    EXPECT_TRUE(Settings::read(folderOf(none)).notifications) << "no file at all";
}

TEST(NotificationAndPositionSetting, OnlyTwoWholeNumbersOfSensibleSizeAreAPosition) {
    struct Case {
        const char* content;
        std::optional<QPoint> position;
    };
    // A bare LF line end is accepted, 1000000 is kept while 1000001 and values beyond int are
    // refused, a later bad line leaves an earlier good position in place, and a later good one
    // replaces it.
    for (const Case& c : {Case{"window-position=10,20\r\n", QPoint(10, 20)},
                          Case{"window-position=-300,-2\n", QPoint(-300, -2)},
                          Case{"window-position=1000000,0", QPoint(1000000, 0)},
                          Case{"window-position=10\r\n", std::nullopt},
                          Case{"window-position=10,20,30\r\n", std::nullopt},
                          Case{"window-position=a,b\r\n", std::nullopt},
                          Case{"window-position=1.5,2\r\n", std::nullopt},
                          Case{"window-position=,\r\n", std::nullopt},
                          Case{"window-position=1000001,0\r\n", std::nullopt},
                          Case{"window-position=99999999999,0\r\n", std::nullopt},
                          Case{"window-position=5,6\r\nwindow-position=x\r\n", QPoint(5, 6)},
                          Case{"window-position=5,6\r\nwindow-position=7,8\r\n", QPoint(7, 8)}}) {
        QTemporaryDir dir;
        writeText(dir, c.content);
        EXPECT_EQ(Settings::read(folderOf(dir)).windowPosition, c.position) << '"' << c.content << '"';
    }
}
