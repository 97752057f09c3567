// The Playlist menu's commands: jump, sort, tidy, undo and redo.
#include "ui/command_runner.h"

#include "core/playlist.h"
#include "core/playlist_history.h"
#include "core/playlist_sort.h"
#include "core/playlist_tidier.h"
#include "core/tag_cache.h"
#include "ui/dialogs.h"
#include "ui/jump_window.h"

#include <QAction>
#include <QWidget>

namespace tracktide {

// Keeps Undo and Redo enabled only while the history allows them, and reports each finished tidy
// job to the user. follow runs once at once, so the actions match the history before its first
// change.
void CommandRunner::followHistory() {
    PlaylistHistory& history = targets_.history;
    const auto follow = [this, &history] {
        action(Command::Undo)->setEnabled(history.canUndo());
        action(Command::Redo)->setEnabled(history.canRedo());
    };
    connect(&history, &PlaylistHistory::changed, this, follow);
    follow();
    // The tidier reports which job finished and how many entries it removed; the job chooses
    // between the duplicates and the missing-files wording.
    connect(&targets_.tidier, &PlaylistTidier::finished, this, [this](PlaylistTidier::Job job, int removed) {
        tellTidied(job == PlaylistTidier::Job::Duplicates, removed);
    });
}

// Returns what the command's target returns, and false for any command not listed. The jump window
// always counts as handled.
bool CommandRunner::runPlaylistCommand(Command command) {
    Playlist& playlist = targets_.playlist;
    const TagCache& tags = targets_.tags;
    // Sorting reads only the tags already in memory.
    const TagLookup known = [&tags](const std::string& path) { return tags.tags(path); };
    switch (command) {
    case Command::JumpToEntry:
        showJumpWindow();
        return true;
    case Command::SortByFileName:
        return sortPlaylist(playlist, SortKey::FileName, known);
    case Command::SortByPath:
        return sortPlaylist(playlist, SortKey::FullPath, known);
    case Command::SortByTitle:
        return sortPlaylist(playlist, SortKey::Title, known);
    case Command::SortByArtist:
        return sortPlaylist(playlist, SortKey::ArtistAlbumTrack, known);
    case Command::ReverseOrder:
        return reversePlaylist(playlist);
    case Command::RemoveDuplicates:
        // Tidying is only started here; its result reaches the user later through the finished
        // connection set up in followHistory.
        return targets_.tidier.start(PlaylistTidier::Job::Duplicates);
    case Command::RemoveMissing:
        return targets_.tidier.start(PlaylistTidier::Job::Missing);
    case Command::Undo:
        return targets_.history.undo();
    case Command::Redo:
        return targets_.history.redo();
    default:
        return false;
    }
}

// The jump window is made once and kept in jumpWindow_, parented to the main window; later calls
// only bring it to the front. A row chosen in it is played through playEntry.
void CommandRunner::showJumpWindow() {
    if (!jumpWindow_)
        jumpWindow_ = new JumpWindow(targets_.playlist, targets_.tags, [this](int row) { playEntry(row); },
                                     &targets_.mainWindow);
    jumpWindow_->show();
    jumpWindow_->raise();
    jumpWindow_->activateWindow();
}

// Picks singular or plural by the count. With duplicates, removed 1 gives "Removed 1 duplicate
// entry." and removed 3 gives "Removed 3 duplicate entries."; zero gives the not-found text.
void CommandRunner::tellTidied(bool duplicates, int removed) {
    QString text;
    if (removed == 0)
        text = duplicates ? tr("No duplicate entries found.") : tr("No missing files found.");
    else if (duplicates)
        text = (removed == 1 ? tr("Removed %1 duplicate entry.") : tr("Removed %1 duplicate entries.")).arg(removed);
    else
        text = (removed == 1 ? tr("Removed %1 entry whose file is missing.")
                             : tr("Removed %1 entries whose files are missing."))
                   .arg(removed);
    tellWithoutWaiting(&targets_.mainWindow, text);
}

}  // namespace tracktide
