// The media interface's calls, made directly (no bus needed): each runs the
// program's own command.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/main_window.h"
#include "ui/mpris.h"

#include <QCheckBox>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// Builds the application over a fake player with two entries, plus a separate MprisService made
// from three of its parts, and reaches the service's two adaptors as its children.
class MprisTest : public ::testing::Test {
protected:
    MprisTest() {
        auto fake = std::make_unique<FakePlayer>();
        // The raw pointer is taken before ownership moves into the Application, so tests can still
        // script and inspect the fake.
        player = fake.get();
        app = std::make_unique<Application>(std::move(fake), StateFiles(state.path().toStdString() + "/"));
        window = &app->window();
        // With click-to-play off, selecting an entry makes it current without playing it, which
        // the metadata test relies on.
        app->sequencer().setClickToPlay(false);
        // The space in "a b.mp3" shows up as %20 in the URL.
        app->playlist().append("a b.mp3", "/m/");
        app->playlist().append("c.mp3", "/m/");
        // Built from the command runner, the now-playing model and the play modes alone.
        service = std::make_unique<MprisService>(app->commands(), app->nowPlaying(), app->modes());
        root = service->findChild<MprisRootAdaptor*>();
        control = service->findChild<MprisPlayerAdaptor*>();
    }

    QTemporaryDir state;
    FakePlayer* player = nullptr;
    std::unique_ptr<Application> app;
    MainWindow* window = nullptr;
    std::unique_ptr<MprisService> service;
    MprisRootAdaptor* root = nullptr;
    MprisPlayerAdaptor* control = nullptr;

    // Looks a check box up by object name and gives nullptr if none has it.
    QCheckBox* box(const char* name) const { return window->findChild<QCheckBox*>(name); }
};

}  // namespace

TEST_F(MprisTest, TransportCallsRunTheProgramsCommands) {
    ASSERT_NE(control, nullptr);
    control->Play();
    // The first Play opens entry 0 by its folder and file name joined.
    EXPECT_EQ(player->callsStartingWith("open"), (std::vector<std::string>{"open /m/a b.mp3"}));
    EXPECT_EQ(control->playbackStatus(), "Playing");
    // Each call from each status: the status after it, and whether the media
    // was opened again (played from its start).
    struct Step {
        const char* call;
        const char* after;
        bool reopened;
    };
    const std::map<std::string, std::function<void()>> calls = {
        {"Pause", [&] { control->Pause(); }},         {"Play", [&] { control->Play(); }},
        {"PlayPause", [&] { control->PlayPause(); }}, {"Stop", [&] { control->Stop(); }}};
    // Repeated Pause or Play changes nothing; Pause from Stopped stays Stopped; leaving Stopped
    // through PlayPause or Play opens the media again, while resuming from Paused does not.
    for (const Step& s : {Step{"Pause", "Paused", false}, Step{"Pause", "Paused", false},
                          Step{"Play", "Playing", false}, Step{"Play", "Playing", false},
                          Step{"PlayPause", "Paused", false}, Step{"PlayPause", "Playing", false},
                          Step{"Pause", "Paused", false}, Step{"Stop", "Stopped", false},
                          Step{"Pause", "Stopped", false}, Step{"PlayPause", "Playing", true},
                          Step{"Stop", "Stopped", false}, Step{"Play", "Playing", true}}) {
        // Counting opens before and after each call tells a resume apart from a start from the
        // beginning.
        const size_t opensBefore = player->callsStartingWith("open").size();
        calls.at(s.call)();
        EXPECT_EQ(control->playbackStatus(), s.after) << s.call;
        EXPECT_EQ(player->callsStartingWith("open").size() > opensBefore, s.reopened) << s.call;
    }
    // Next and Previous move the playlist's current entry between 0 and 1.
    control->Next();
    EXPECT_EQ(app->playlist().currentIndex(), 1);
    control->Previous();
    EXPECT_EQ(app->playlist().currentIndex(), 0);
}

TEST_F(MprisTest, MetadataDescribesTheLoadedMedia) {
    // Before anything plays there is no URL, and the track id is the NoTrack path.
    EXPECT_FALSE(control->metadata().contains("xesam:url")) << "nothing loaded yet";
    EXPECT_EQ(control->metadata().value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    control->Play();
    player->durations["/m/c.mp3"] = 30.0;
    // A click without Click to play makes another entry current; a b.mp3 still plays.
    app->playlist().select(1);
    // Metadata follows the media that plays, not the current entry, so the URL, title and id below
    // still describe entry 0.
    EXPECT_EQ(app->playlist().currentIndex(), 1);
    const QVariantMap data = control->metadata();
    EXPECT_EQ(data.value("xesam:url").toString(), "file:///m/a%20b.mp3");
    EXPECT_EQ(data.value("xesam:title").toString(), "a b.mp3");
    // mpris:length is in microseconds: the fake reports 60 s for a b.mp3 here, and the 30.0 s set
    // for c.mp3 gives 30'000'000 further down.
    EXPECT_EQ(data.value("mpris:length").toLongLong(), 60'000'000);
    // The track id carries the index of the playing entry.
    EXPECT_EQ(data.value("mpris:trackid").value<QDBusObjectPath>().path(), "/org/tracktide/Track/0");
    control->Stop();
    control->Play();  // from stopped: plays the current entry
    EXPECT_EQ(control->metadata().value("xesam:url").toString(), "file:///m/c.mp3");
    EXPECT_EQ(control->metadata().value("mpris:length").toLongLong(), 30'000'000);
}

TEST_F(MprisTest, UrlKeepsTheBytesOfNamesThatAreNotUtf8) {
    // Folder and file name are given as raw bytes that are not valid UTF-8; the URL escapes each
    // such byte as %XX as it stands rather than decoding it, next to %20 for the space.
    app->playlist().append("caf\xe9 \xff.mp3", "/m\xe4rz/");
    app->playlist().setCurrentIndex(2);
    control->Play();
    EXPECT_EQ(control->metadata().value("xesam:url").toString(), "file:///m%E4rz/caf%E9%20%FF.mp3");
}

TEST_F(MprisTest, LoopStatusMirrorsLoopAndAutoPlay) {
    struct Step {
        bool loop, autoPlay;
        const char* status;
    };
    // Loop on gives Track whatever auto-play says, auto-play alone gives Playlist, and neither
    // gives None.
    for (const Step& s : {Step{false, true, "Playlist"}, Step{true, true, "Track"}, Step{true, false, "Track"},
                          Step{false, false, "None"}}) {
        box("loopBox")->setChecked(s.loop);
        box("autoPlayBox")->setChecked(s.autoPlay);
        EXPECT_EQ(control->loopStatus(), s.status);
    }
    struct Set {
        const char* status;
        bool loop, autoPlay;
    };
    for (const Set& s : {Set{"Track", true, false}, Set{"Playlist", false, true}, Set{"None", false, false},
                         Set{"Track", true, false}, Set{"Nonsense", true, false}}) {
        control->setLoopStatus(s.status);
        EXPECT_EQ(box("loopBox")->isChecked(), s.loop) << s.status;
        EXPECT_EQ(box("autoPlayBox")->isChecked(), s.autoPlay) << s.status;
        EXPECT_EQ(app->sequencer().autoPlay(), s.autoPlay) << "the sequencer follows the box";
    }
}

TEST_F(MprisTest, VolumeIsLinearGainAndLevelsOutsideTheScaleAreRefused) {
    // The expectations fit a level in hundredths of a decibel: -2000 is -20 dB, a linear gain of
    // 0.1.
    player->scriptedVolume = -2000;
    EXPECT_NEAR(control->volume(), 0.1, 1e-9);
    struct Step {
        double linear;
        int level;
    };
    // 0.5 is 20·log10(0.5) ≈ -6.02 dB, so -602; 2.0, 0.0, -1.0 and 1e-6 lie outside the scale and
    // leave the level at -602, while 1e-5 is -100 dB, so -10000, the lowest accepted.
    for (const Step& s : {Step{1.0, 0}, Step{0.5, -602}, Step{2.0, -602}, Step{0.0, -602}, Step{-1.0, -602},
                          Step{1e-6, -602}, Step{1e-5, -10000}}) {
        control->setVolume(s.linear);
        EXPECT_EQ(player->scriptedVolume, s.level) << s.linear;
    }
}

TEST_F(MprisTest, RateActsAsThePresetsAndLeavesTheSpeedBar) {
    // A rate set through the interface reaches the player, yet the speed bar stays at 100.
    control->setRate(1.5);
    EXPECT_EQ(player->rate, 1.5);
    EXPECT_EQ(control->rate(), 1.5);
    EXPECT_EQ(window->findChild<QScrollBar*>("speedBar")->value(), 100);
}

TEST_F(MprisTest, RateStaysWithinTheAdvertisedRange) {
    struct Step {
        double asked, rate;
    };
    // Requests outside [0.01, 2.0] are clamped to the nearer end, so zero and negative rates
    // become the minimum.
    for (const Step& s : {Step{64.0, 2.0}, Step{0.001, 0.01}, Step{2.0, 2.0}, Step{0.01, 0.01}, Step{0.0, 0.01},
                          Step{-1.0, 0.01}}) {
        control->setRate(s.asked);
        EXPECT_EQ(control->rate(), s.rate) << s.asked;
        EXPECT_GE(control->rate(), control->minimumRate());
        EXPECT_LE(control->rate(), control->maximumRate());
    }
}

TEST_F(MprisTest, SeekOffsetsSaturate) {
    control->Play();
    player->scriptedPosition = 10.0;
    // Offsets are in microseconds, and adding either extreme to the position would overflow, so
    // the offset saturates: the most negative one lands at the start of the same entry.
    control->Seek(std::numeric_limits<qlonglong>::min());
    EXPECT_EQ(player->scriptedPosition, 0.0) << "far back is the start";
    EXPECT_EQ(app->playlist().currentIndex(), 0);
    player->scriptedPosition = 10.0;
    // The largest offset goes past the end, which moves on to the next entry and opens it.
    control->Seek(std::numeric_limits<qlonglong>::max());
    EXPECT_EQ(app->playlist().currentIndex(), 1) << "past the end is the next entry";
    EXPECT_EQ(player->callsStartingWith("open").back(), "open /m/c.mp3");
}

TEST_F(MprisTest, SetPositionSeeksOnlyTheCurrentTrackAndTellsSeeked) {
    control->Play();
    QSignalSpy seeked(control, &MprisPlayerAdaptor::Seeked);
    // Track/1 is not the playing entry, so the call is ignored and no seek reaches the player.
    control->SetPosition(QDBusObjectPath("/org/tracktide/Track/1"), 5'000'000);
    EXPECT_TRUE(player->callsStartingWith("setPosition 5").empty());
    control->SetPosition(QDBusObjectPath("/org/tracktide/Track/0"), 5'000'000);
    EXPECT_EQ(player->scriptedPosition, 5.0);
    // Seeked is emitted once, carrying the new position in microseconds.
    ASSERT_EQ(seeked.count(), 1);
    EXPECT_EQ(seeked.at(0).at(0).toLongLong(), 5'000'000);
    // 61 s lies past the 60 s length of a b.mp3, so the position stays at 5 s.
    control->SetPosition(QDBusObjectPath("/org/tracktide/Track/0"), 61'000'000);
    EXPECT_EQ(player->scriptedPosition, 5.0) << "past the end";
    // Seek is relative: 5 s plus 2'000'000 µs gives 7 s.
    control->Seek(2'000'000);
    EXPECT_EQ(player->scriptedPosition, 7.0);
}

// Clients work the position out from the last one told; a gapless start of
// the same entry again (a one-entry playlist) changes no property.
TEST_F(MprisTest, TheSameEntryStartingAgainWithoutAStopTellsSeeked) {
    control->Play();
    QSignalSpy seeked(control, &MprisPlayerAdaptor::Seeked);
    player->scriptedPosition = 0.0;
    // The fake announces a gapless start of the same file; since no property changes, only Seeked
    // to 0 lets clients reset the position they work out.
    emit player->continuedInto("/m/a b.mp3");
    ASSERT_TRUE(test::waitUntil([&] { return seeked.count() > 0; }, 2000));
    EXPECT_EQ(seeked.at(0).at(0).toLongLong(), 0);
    EXPECT_EQ(app->playlist().currentIndex(), 0);
    // Another entry is told by its metadata, not as a seek.
    emit player->continuedInto("/m/c.mp3");
    // settle lets the queued handling run before the counts are read.
    test::settle();
    EXPECT_EQ(app->playlist().currentIndex(), 1);
    // A move to another entry is told through its metadata, so no second Seeked follows.
    EXPECT_EQ(seeked.count(), 1);
}

TEST_F(MprisTest, QuitClosesTheWindowAsItsCloseButtonDoes) {
    QSignalSpy notified(player, &Player::playStateChanged);
    window->show();
    // The first show starts entry 0, so the wait ends once the player reports a play state.
    ASSERT_TRUE(test::waitUntil([&] { return !notified.isEmpty(); }, 5000)) << "the first show plays entry 0";
    // Quit takes the same path as the close button: the window hides and the player's last call is
    // close.
    root->Quit();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(player->calls.back(), "close");
}
