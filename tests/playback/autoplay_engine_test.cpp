// AutoPlay through the real engine on short generated files.
#include "core/playlist.h"
#include "playback/gst_engine.h"
#include "playback/sequencer.h"
#include "support/media.h"
#include "support/wait.h"

#include <gtest/gtest.h>

using namespace tracktide;

TEST(AutoPlayWithTheEngine, PlaysEachFileInTurnAndWrapsToTheFirst) {
    Playlist playlist;
    for (const char* name : {"short-a.wav", "short-b.mp3", "short-c.ogg"})
        ASSERT_TRUE(playlist.append(name, test::mediaPath("")));
    GstEngine engine(test::testAudioOutput());
    Sequencer sequencer(playlist, engine);
    std::vector<int> started;
    QObject::connect(&engine, &Player::playStateChanged, [&](int, int now) {
        if (now == Player::Playing) started.push_back(playlist.currentIndex());
    });
    // An entry played to its end is followed without a gap: no new Playing.
    QObject::connect(&engine, &Player::continuedInto, [&] { started.push_back(playlist.currentIndex()); });

    sequencer.play();
    ASSERT_TRUE(test::waitUntil([&] { return started.size() >= 4; }, 12000)) << engine.lastError();
    EXPECT_EQ(std::vector<int>(started.begin(), started.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(playlist.selection(), 0);
}
