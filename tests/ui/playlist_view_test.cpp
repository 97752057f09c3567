// What the playlist view shows beside the names column: tags in tooltips and
// with Show Titles, the entry that plays marked, a failed entry greyed.
#include "app/application.h"
#include "core/playlist.h"
#include "core/tag_cache.h"
#include "lifecycle/state_files.h"
#include "playback/position_model.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/now_playing.h"
#include "ui/playlist_panel.h"
#include "ui/playlist_presentation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QListView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// TagReader that answers from a map keyed by full path: a path with no entry has no tags, and no
// path ever has a cover.
class ScriptedTags : public TagReader {
public:
    // Filled by the fixture and by tests; readTags looks paths up here by their full path.
    std::map<std::string, MediaTags> tags;
    std::optional<MediaTags> readTags(const std::string& path) const override {
        const auto it = tags.find(path);
        return it != tags.end() ? std::optional<MediaTags>(it->second) : std::nullopt;
    }
    std::optional<CoverPicture> readCover(const std::string&) const override { return std::nullopt; }
};

// Builds the view stack by hand, without an Application: the playlist, a fake player, a sequencer,
// a tag cache over the scripted reader, a position model, now-playing state, the presentation
// model and a plain QListView.
class PlaylistViewTest : public ::testing::Test {
protected:
    // Empty files are created so that the entries exist on disk; the folder is passed with a
    // trailing slash, so that fullPath(row) is the folder followed by the name.
    PlaylistViewTest() {
        for (const char* name : {"a.mp3", "b.ogg", "c.wav"}) {
            QFile f(dir.path() + "/" + name);
            f.open(QIODevice::WriteOnly);
            playlist.append(name, dir.path().toStdString() + "/");
        }
        // Only a.mp3 has full tags; b.ogg has a title only and c.wav has none. The length of 185.4
        // s appears as "3:05" in the tooltip, since 185 = 3 × 60 + 5.
        reader->tags[path(0)] = MediaTags{"Sea Trial", "The Docks", "Harbour", 7, 185.4};
        reader->tags[path(1)] = MediaTags{"Only A Title", "", "", 0, std::nullopt};
        // The link is made both ways: the view shows the presentation, and the presentation is
        // told which view shows it.
        view.setModel(&presentation);
        presentation.setView(&view);
        // With click-to-play and auto-play off, playback starts only through play().
        sequencer.setClickToPlay(false);
        sequencer.setAutoPlay(false);
        // The cache is unpaused so it reads tags; tests wait for them to arrive in the cache
        // before checking what is shown.
        cache.setPaused(false);
    }
    std::string path(int row) const { return playlist.fullPath(row); }
    // Reads the presentation's value for column 0 of a row in the given role, just as the view
    // would ask for it.
    QVariant shown(int row, int role) const { return presentation.data(presentation.index(row, 0), role); }
    // Plays entry `row`; returns once the player's notifications are handled.
    void play(int row) {
        // Makes the row current before play(), so the sequencer plays that row; settle() lets the
        // player's notifications reach the presentation.
        playlist.setCurrentIndex(row);
        sequencer.play();
        EXPECT_TRUE(test::settle());
    }

    // Members are built in declaration order, so each one exists before the members whose
    // initialisers refer to it: the folder first, the presentation after the playlist, cache and
    // now-playing state. They are destroyed in reverse order.
    QTemporaryDir dir;
    Playlist playlist;
    FakePlayer player;
    Sequencer sequencer{playlist, player};
    // Shared with the cache, so tests can still change the scripted tags after the cache is built.
    std::shared_ptr<ScriptedTags> reader = std::make_shared<ScriptedTags>();
    TagCache cache{reader};
    PositionModel positions{player};
    NowPlaying nowPlaying{player, sequencer, cache, positions, dir.path() + "/covers"};
    PlaylistPresentation presentation{playlist, cache, nowPlaying};
    QListView view;
};

}  // namespace

TEST_F(PlaylistViewTest, TooltipsShowTheTagsAndShowTitlesTheArtistAndTitle) {
    // Tags reach the cache only after they are read, so the test polls for up to three seconds
    // until both tagged paths are there.
    ASSERT_TRUE(test::waitUntil([&] { return cache.tags(path(0)) && cache.tags(path(1)); }, 3000));
    const QString tip = shown(0, Qt::ToolTipRole).toString();
    for (const char* part : {"a.mp3", "Title: Sea Trial", "Artist: The Docks", "Album: Harbour", "Length: 3:05"})
        EXPECT_TRUE(tip.contains(part)) << part << " in " << tip.toStdString();
    EXPECT_EQ(shown(0, Qt::DisplayRole).toString(), "a.mp3") << "the names column by default";
    presentation.setShowTitles(true);
    // With Show Titles on, the display reads "artist - title". b.ogg has a title but no artist, so
    // it keeps its file name.
    EXPECT_EQ(shown(0, Qt::DisplayRole).toString(), "The Docks - Sea Trial");
    EXPECT_EQ(shown(1, Qt::DisplayRole).toString(), "b.ogg") << "no artist: the file name";
    EXPECT_EQ(shown(2, Qt::DisplayRole).toString(), "c.wav") << "no tags: the file name";
    EXPECT_EQ(playlist.name(0), "a.mp3") << "the playlist itself is unchanged";
}

TEST_F(PlaylistViewTest, TheEntryThatPlaysIsMarkedAndAFailedOneGreyedWithTheReason) {
    play(1);
    EXPECT_EQ(presentation.playingRow(), 1);
    // The playing row has a bold font and an icon; other rows give an invalid value for these
    // roles, so the view's default applies.
    EXPECT_TRUE(shown(1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(shown(1, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(shown(0, Qt::FontRole).isValid());
    EXPECT_FALSE(shown(0, Qt::DecorationRole).isValid());

    // The fake player refuses this path, so playing row 2 fails: no row counts as playing, row 2
    // is greyed and its tooltip gives the reason.
    player.unplayable = {path(2)};
    play(2);
    EXPECT_EQ(presentation.playingRow(), -1);
    EXPECT_TRUE(shown(2, Qt::ForegroundRole).isValid()) << "greyed";
    EXPECT_TRUE(shown(2, Qt::ToolTipRole).toString().contains("Could not be played: no decoder"));
    EXPECT_FALSE(shown(1, Qt::ForegroundRole).isValid());

    // Playing it after all takes the grey away.
    player.unplayable.clear();
    // A later play that succeeds clears the failure for that row.
    play(2);
    EXPECT_FALSE(shown(2, Qt::ForegroundRole).isValid());
    EXPECT_EQ(presentation.playingRow(), 2);
}

TEST_F(PlaylistViewTest, AnEntryThatPlayedAndFailsOnItsNextLoadIsGreyed) {
    play(1);
    // Stopping and settling first means the player is stopped both before and after the failing
    // load below.
    sequencer.stop();
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(shown(1, Qt::ForegroundRole).isValid());
    player.unplayable = {path(1)};
    play(1);  // stopped before and stopped after: only the failure is new
    EXPECT_TRUE(shown(1, Qt::ForegroundRole).isValid()) << "greyed";
    EXPECT_TRUE(shown(1, Qt::ToolTipRole).toString().contains("Could not be played"));
}

TEST_F(PlaylistViewTest, NeitherThePlayMarkNorALineBreakInATagMakesARowTaller) {
    // Tags with line breaks are given to c.wav; d.mp3 is added with neither a file on disk nor
    // tags.
    reader->tags[path(2)] = MediaTags{"Two\nLines", "A Band\nWith Friends", "", 0, std::nullopt};
    playlist.append("d.mp3", dir.path().toStdString() + "/");
    presentation.setShowTitles(true);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return cache.tags(path(2)) != nullptr; }, 20000));
    play(1);  // bold, with the play mark
    // Row 3 (d.mp3: no tags, not playing) sets the reference height. Every row, the bold playing
    // row and the rows with multi-line tags included, must match it and stay under two line
    // spacings.
    const int oneLine = view.fontMetrics().lineSpacing();
    const int height = view.visualRect(presentation.index(3, 0)).height();
    for (int row = 0; row < 4; ++row) {
        const QRect rect = view.visualRect(presentation.index(row, 0));
        EXPECT_EQ(rect.height(), height) << "row " << row;
        EXPECT_LT(rect.height(), 2 * oneLine) << "row " << row << " is one line high";
    }
}

TEST_F(PlaylistViewTest, EditsNeverWaitForTagsAndRemovedEntriesAreForgotten) {
    ASSERT_TRUE(test::waitUntil([&] { return cache.tags(path(0)) != nullptr; }, 20000));
    const std::string first = path(0);
    playlist.select(0);
    // remove() takes out the selected entry, row 0, and the cache must forget its tags at once.
    playlist.remove();
    EXPECT_EQ(cache.tags(first), nullptr) << "gone from the playlist, gone from the cache";
    // Clearing the last two entries must also finish at once, without waiting on tags.
    playlist.clear();
    EXPECT_EQ(playlist.count(), 0);
}

TEST(ShowTitlesSetting, IsRememberedInItsOwnFile) {
    QTemporaryDir state;
    StateFiles files(state.path().toStdString() + "/");
    files.writeMarker();
    {
        Application program(std::make_unique<FakePlayer>(), files);
        QAction* showTitles = program.commands().action(Command::ShowTitles);
        EXPECT_FALSE(showTitles->isChecked()) << "off at first";
        showTitles->trigger();
        EXPECT_TRUE(program.playlistPanel().presentation().showTitles());
    }
    QFile settings(state.path() + "/settings.ini");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The exact bytes: four keys in this order, lines ended by CRLF, with only show-titles changed
    // from its starting value.
    EXPECT_EQ(settings.readAll(), "show-titles=1\r\nshuffle=0\r\nnotifications=1\r\nreplaygain=off\r\n");
    // A second Application over the same state files reads the setting back in both the action and
    // the presentation.
    Application again(std::make_unique<FakePlayer>(), files);
    EXPECT_TRUE(again.commands().action(Command::ShowTitles)->isChecked());
    EXPECT_TRUE(again.playlistPanel().presentation().showTitles());
    EXPECT_FALSE(QFile::exists(state.path() + "/lastdir.ini")) << "the state files stay as they are";
}
