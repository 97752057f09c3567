#pragma once

#include <QKeySequence>

#include <array>

namespace tracktide {

// Every command a user can give, in one place: menus, buttons, shortcuts
// and the desktop's media interface all run these.
enum class Command {
    New,
    Load,
    Save,
    AddFiles,
    Exit,
    Play,
    Pause,
    Stop,
    Next,
    Previous,
    SeekBack,
    SeekForward,
    VolumeUp,
    VolumeDown,
    Mute,
    SpeedFast,
    SpeedNormal,
    SpeedSlow,
    ShowTitles,
    Shuffle,
    ReplayGainOff,
    ReplayGainTrack,
    ReplayGainAlbum,
    English,
    HowToUse,
    About,
    JumpToEntry,
    SortByFileName,
    SortByPath,
    SortByTitle,
    SortByArtist,
    ReverseOrder,
    RemoveDuplicates,
    RemoveMissing,
    Undo,
    Redo,
};

struct CommandInfo {
    Command command;
    const char* caption;  // as the menu shows it, with its mnemonic
    QKeySequence shortcut;
};

inline const std::array<CommandInfo, 36>& commandTable() {
    static const std::array<CommandInfo, 36> table{{
        {Command::New, "&New", {}},
        {Command::Load, "&Load", {}},
        {Command::Save, "&Save", {}},
        {Command::AddFiles, "Add &Files", {}},
        {Command::Exit, "E&xit", {}},
        {Command::Play, "&Play", QKeySequence(Qt::Key_F5)},
        {Command::Pause, "P&ause", QKeySequence(Qt::Key_Space)},
        {Command::Stop, "&Stop", QKeySequence(Qt::Key_F6)},
        {Command::Next, "&Next Track", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {Command::Previous, "P&revious Track", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {Command::SeekBack, "Seek &Back 5 s", QKeySequence(Qt::Key_Left)},
        {Command::SeekForward, "Seek &Forward 5 s", QKeySequence(Qt::Key_Right)},
        {Command::VolumeUp, "&Up", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {Command::VolumeDown, "&Down", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {Command::Mute, "&Mute", {}},
        {Command::SpeedFast, "&Fast", {}},
        {Command::SpeedNormal, "&Normal", {}},
        {Command::SpeedSlow, "&Slow", {}},
        {Command::ShowTitles, "Show &Titles", {}},
        {Command::Shuffle, "S&huffle", {}},
        {Command::ReplayGainOff, QT_TRANSLATE_NOOP("Command", "&Off"), {}},
        {Command::ReplayGainTrack, QT_TRANSLATE_NOOP("Command", "&Track"), {}},
        {Command::ReplayGainAlbum, QT_TRANSLATE_NOOP("Command", "&Album"), {}},
        {Command::English, "&English", {}},
        {Command::HowToUse, "&How To Use", {}},
        {Command::About, "&About", {}},
        {Command::JumpToEntry, "&Jump to Entry...", QKeySequence(Qt::CTRL | Qt::Key_J)},
        {Command::SortByFileName, "By &File Name", {}},
        {Command::SortByPath, "By Full &Path", {}},
        {Command::SortByTitle, "By &Title", {}},
        {Command::SortByArtist, "By &Artist, Album and Track", {}},
        {Command::ReverseOrder, "&Reverse Order", {}},
        {Command::RemoveDuplicates, "Remove &Duplicates", {}},
        {Command::RemoveMissing, "Remove &Missing Files", {}},
        {Command::Undo, "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {Command::Redo, "R&edo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
    }};
    return table;
}

}  // namespace tracktide
