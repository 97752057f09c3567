// The Subtitles and Audio Track menus list the player's tracks, mark what is
// chosen, follow changes and pass the choices on.
#include "ui/track_menus.h"
#include "support/fake_player.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// Builds a main window whose Video menu already holds Full Screen, then calls addTrackMenus on it
// with a FakePlayer, so every test reads menus that the fake feeds.
class TrackMenusTest : public ::testing::Test {
protected:
    // Full Screen goes in first so the first test can check that the track menus are appended
    // after what the menu already holds.
    TrackMenusTest() {
        video = window.menuBar()->addMenu("&Video");
        video->addAction("&Full Screen");
        addTrackMenus(*video, player);
    }
    // Matches a submenu by its title with mnemonic ampersands removed; texts and item use the
    // result unchecked, so they must be given a title that exists.
    QMenu* menu(const QString& title) const {
        for (QAction* a : video->actions())
            if (a->menu() && a->text().remove('&') == title) return a->menu();
        return nullptr;
    }
    // Gives one string per non-separator item: the shown text, then " *" when checked and " -"
    // when disabled, so a checked "&Off" reads "Off *" and a disabled "Open Subtitles..." reads
    // "Open Subtitles... -".
    QStringList texts(const QString& title) const {
        QStringList out;
        for (QAction* a : menu(title)->actions())
            if (!a->isSeparator()) out << shown(a->text()) + (a->isChecked() ? " *" : "") + (a->isEnabled() ? "" : " -");
        return out;
    }
    // A text as the menu shows it: && is one &, a lone & underlines.
    static QString shown(QString text) { return text.replace("&&", "\x01").remove('&').replace('\x01', '&'); }
    // The first item containing the fragment wins, so fragments must match one item: "film.srt"
    // matches "3 film.srt" but not "4 film.en.srt".
    QAction* item(const QString& title, const QString& text) const {
        for (QAction* a : menu(title)->actions())
            if (a->text().remove('&').contains(text)) return a;
        return nullptr;
    }
    // Sets up audio with language and title, language only, and neither; two subtitle streams; and
    // a readable and an erroring subtitle file, with file 0 chosen. The menus number streams
    // first, then files, 1 to 4.
    static MediaTracks filmTracks() {
        MediaTracks tracks;
        tracks.media = "/films/film.mkv";
        tracks.audio = {{"en", "Main"}, {"fr", ""}, {"", ""}};
        tracks.audioIndex = 0;
        tracks.subtitleStreams = {{"de", ""}, {"", "Signs & Songs"}};
        tracks.subtitleFiles = {{"/films/film.srt", ""}, {"/films/film.en.srt", "Permission denied"}};
        tracks.subtitles = {SubtitleChoice::File, 0};
        return tracks;
    }

    QMainWindow window;
    QMenu* video = nullptr;
    FakePlayer player;
};

// With no tracks, Off stays checked while Open Subtitles and the lone audio placeholder are
// disabled.
TEST_F(TrackMenusTest, SitInTheVideoMenuAndSayWhenNothingIsLoaded) {
    QStringList items;
    for (QAction* a : video->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items, (QStringList{"&Full Screen", "&Subtitles", "&Audio Track"}));
    EXPECT_EQ(texts("Subtitles"), (QStringList{"Off *", "Open Subtitles... -"}));
    EXPECT_EQ(texts("Audio Track"), (QStringList{"No Audio Tracks -"}));
}

// A code becomes a language name, a title alone stands in for one, a track with neither becomes
// "Track 3", and the erroring file is disabled with its error as tooltip.
TEST_F(TrackMenusTest, ListStreamsAndFilesWithTheChoiceMarkedAndUnreadableFilesNamed) {
    player.setTracks(filmTracks());
    EXPECT_EQ(texts("Subtitles"), (QStringList{"Off", "1 German", "2 Signs & Songs", "3 film.srt *",
                                               "4 film.en.srt (unreadable) -", "Open Subtitles..."}));
    EXPECT_EQ(item("Subtitles", "unreadable")->toolTip(), "Permission denied");
    EXPECT_EQ(texts("Audio Track"), (QStringList{"1 English - Main *", "2 French", "3 Track 3"}));
}

// player.calls records each call the fake receives; indices count from zero within streams or
// within files, and Off is sent with -1.
TEST_F(TrackMenusTest, ChoicesReachThePlayerAndTheMarksFollow) {
    player.setTracks(filmTracks());
    item("Subtitles", "German")->trigger();
    EXPECT_EQ(player.calls.back(), "setSubtitles stream 0");
    EXPECT_TRUE(item("Subtitles", "German")->isChecked());
    item("Subtitles", "Off")->trigger();
    EXPECT_EQ(player.calls.back(), "setSubtitles off -1");
    EXPECT_TRUE(item("Subtitles", "Off")->isChecked());
    item("Subtitles", "film.srt")->trigger();
    EXPECT_EQ(player.calls.back(), "setSubtitles file 0");

    item("Audio Track", "French")->trigger();
    EXPECT_EQ(player.calls.back(), "setAudioTrack 1");
    EXPECT_TRUE(item("Audio Track", "French")->isChecked());
    EXPECT_FALSE(item("Audio Track", "English")->isChecked());
}

// The dialog is found as a child of the shown window, and its fileSelected signal is emitted by
// hand in place of a user's choice.
TEST_F(TrackMenusTest, OpenSubtitlesStartsInTheVideosFolderAndAddsTheFileChosen) {
    QTemporaryDir folder;
    MediaTracks tracks = filmTracks();
    tracks.media = folder.filePath("film.mkv").toStdString();
    player.setTracks(tracks);
    window.show();
    item("Subtitles", "Open Subtitles")->trigger();
    QFileDialog* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    emit dialog->fileSelected(folder.filePath("other.srt"));
    EXPECT_EQ(player.calls.back(), "addSubtitleFile " + folder.filePath("other.srt").toStdString());
    dialog->close();
}

}  // namespace
