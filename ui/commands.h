/*
 * Defines the Command enum and commandTable, the one list that gives each command its menu caption
 * and optional shortcut; CommandRunner builds its actions from these rows. Captions are marked
 * with QT_TRANSLATE_NOOP in the "Command" context, so translation tools collect them, and they are
 * translated at run time. The language names are left unmarked, so they read the same in every
 * language. Enum order and row order need not agree, because rows are looked up by their command.
 */
#pragma once

#include <QKeySequence>

#include <array>

namespace tracktide {

// Every command a user can give, in one place: menus, buttons, shortcuts
// and the desktop's media interface all run these.
enum class Command {
    // CommandRunner keeps its actions in a std::map keyed by this enum, so the enum order is the
    // order in which shortcuts() lists the keys.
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
    German,
    French,
    Spanish,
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
    FullScreen,
    Notifications,
};

// An empty shortcut means the command is reached only through menus, buttons or the media
// interface.
struct CommandInfo {
    Command command;
    const char* caption;  // as the menu shows it, with its mnemonic, in the sources' English
    QKeySequence shortcut;
};

// Being an inline function, its static table is one object shared by every translation unit; it is
// built on the first call. The 41 matches both the Command values and the table rows, so a new
// command needs a row and a higher count.
inline const std::array<CommandInfo, 41>& commandTable() {
    // Notifications comes before FullScreen here, unlike in the enum; since actions are looked up
    // by command, the row order does not matter.
    static const std::array<CommandInfo, 41> table{{
        {Command::New, QT_TRANSLATE_NOOP("Command", "&New"), {}},
        {Command::Load, QT_TRANSLATE_NOOP("Command", "&Load"), {}},
        {Command::Save, QT_TRANSLATE_NOOP("Command", "&Save"), {}},
        {Command::AddFiles, QT_TRANSLATE_NOOP("Command", "Add &Files"), {}},
        {Command::Exit, QT_TRANSLATE_NOOP("Command", "E&xit"), {}},
        {Command::Play, QT_TRANSLATE_NOOP("Command", "&Play"), QKeySequence(Qt::Key_F5)},
        {Command::Pause, QT_TRANSLATE_NOOP("Command", "P&ause"), QKeySequence(Qt::Key_Space)},
        {Command::Stop, QT_TRANSLATE_NOOP("Command", "&Stop"), QKeySequence(Qt::Key_F6)},
        {Command::Next, QT_TRANSLATE_NOOP("Command", "&Next Track"), QKeySequence(Qt::CTRL | Qt::Key_N)},
        {Command::Previous, QT_TRANSLATE_NOOP("Command", "P&revious Track"), QKeySequence(Qt::CTRL | Qt::Key_P)},
        {Command::SeekBack, QT_TRANSLATE_NOOP("Command", "Seek &Back 5 s"), QKeySequence(Qt::Key_Left)},
        {Command::SeekForward, QT_TRANSLATE_NOOP("Command", "Seek &Forward 5 s"), QKeySequence(Qt::Key_Right)},
        {Command::VolumeUp, QT_TRANSLATE_NOOP("Command", "&Up"), QKeySequence(Qt::CTRL | Qt::Key_U)},
        {Command::VolumeDown, QT_TRANSLATE_NOOP("Command", "&Down"), QKeySequence(Qt::CTRL | Qt::Key_D)},
        {Command::Mute, QT_TRANSLATE_NOOP("Command", "&Mute"), {}},
        {Command::SpeedFast, QT_TRANSLATE_NOOP("Command", "&Fast"), {}},
        {Command::SpeedNormal, QT_TRANSLATE_NOOP("Command", "&Normal"), {}},
        {Command::SpeedSlow, QT_TRANSLATE_NOOP("Command", "&Slow"), {}},
        {Command::ShowTitles, QT_TRANSLATE_NOOP("Command", "Show &Titles"), {}},
        {Command::Shuffle, QT_TRANSLATE_NOOP("Command", "S&huffle"), {}},
        {Command::ReplayGainOff, QT_TRANSLATE_NOOP("Command", "&Off"), {}},
        {Command::ReplayGainTrack, QT_TRANSLATE_NOOP("Command", "&Track"), {}},
        {Command::ReplayGainAlbum, QT_TRANSLATE_NOOP("Command", "&Album"), {}},
        // The languages by their own names, the same in every language.
        {Command::English, "&English", {}},
        {Command::German, "&Deutsch", {}},
        {Command::French, "&Français", {}},
        {Command::Spanish, "E&spañol", {}},
        {Command::HowToUse, QT_TRANSLATE_NOOP("Command", "&How To Use"), {}},
        {Command::About, QT_TRANSLATE_NOOP("Command", "&About"), {}},
        {Command::JumpToEntry, QT_TRANSLATE_NOOP("Command", "&Jump to Entry..."), QKeySequence(Qt::CTRL | Qt::Key_J)},
        {Command::SortByFileName, QT_TRANSLATE_NOOP("Command", "By &File Name"), {}},
        {Command::SortByPath, QT_TRANSLATE_NOOP("Command", "By Full &Path"), {}},
        {Command::SortByTitle, QT_TRANSLATE_NOOP("Command", "By &Title"), {}},
        {Command::SortByArtist, QT_TRANSLATE_NOOP("Command", "By &Artist, Album and Track"), {}},
        {Command::ReverseOrder, QT_TRANSLATE_NOOP("Command", "&Reverse Order"), {}},
        {Command::RemoveDuplicates, QT_TRANSLATE_NOOP("Command", "Remove &Duplicates"), {}},
        {Command::RemoveMissing, QT_TRANSLATE_NOOP("Command", "Remove &Missing Files"), {}},
        {Command::Undo, QT_TRANSLATE_NOOP("Command", "&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {Command::Redo, QT_TRANSLATE_NOOP("Command", "R&edo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {Command::Notifications, QT_TRANSLATE_NOOP("Command", "&Notifications"), {}},
        {Command::FullScreen, QT_TRANSLATE_NOOP("Command", "&Full Screen"), QKeySequence(Qt::Key_F11)},
    }};
    return table;
}

}  // namespace tracktide
