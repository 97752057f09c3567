/*
 * Checks stepVolume and toggleMute against a FakePlayer, which logs each call and keeps the volume
 * and mute it is given. Its setVolume refuses levels beyond its scale, so a refused step leaves
 * scriptedVolume as it was.
 */
#include "playback/volume_commands.h"
#include "support/fake_player.h"

#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

// Deltas of 500 are five decibels, so levels are in hundredths of a decibel. From -90, +500 would
// reach 410, beyond the loudest level, so the volume stays at -90.
TEST(VolumeCommands, StepsOfFiveDecibelsAndRefusedLevelsKeepTheVolume) {
    FakePlayer player;
    struct Step {
        int delta;
        int after;
    };
    // From the start level, louder is refused at once.
    for (const Step& s : {Step{500, -90}, Step{-500, -590}, Step{500, -90}}) {
        stepVolume(player, s.delta);
        EXPECT_EQ(player.scriptedVolume, s.after);
    }
    // At both ends of the scale a further step is refused: 0 + 500 and -10000 - 500 both keep the
    // volume.
    player.scriptedVolume = 0;
    stepVolume(player, 500);
    EXPECT_EQ(player.scriptedVolume, 0);
    player.scriptedVolume = -10000;
    stepVolume(player, -500);
    EXPECT_EQ(player.scriptedVolume, -10000);
    player.scriptedVolume = -9600;
    stepVolume(player, -500);
    EXPECT_EQ(player.scriptedVolume, -9600) << "-10100 is beyond the scale";
    // With no volume to read, no setVolume call is made at all, not even a refused one.
    player.scriptedVolume.reset();
    player.calls.clear();
    stepVolume(player, 500);
    EXPECT_TRUE(player.calls.empty()) << "an unreadable volume is left alone";
}

// toggleMute returns the new state. An unreadable mute is taken as muted, so toggling it unmutes.
TEST(VolumeCommands, MuteTwiceIsUnmutedAndUnreadableMuteUnmutes) {
    FakePlayer player;
    EXPECT_TRUE(toggleMute(player));
    EXPECT_EQ(player.scriptedMute, true);
    EXPECT_FALSE(toggleMute(player));
    EXPECT_EQ(player.scriptedMute, false);
    player.scriptedMute.reset();
    EXPECT_FALSE(toggleMute(player));
    EXPECT_EQ(player.scriptedMute, false);
}
