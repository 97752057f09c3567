/*
 * Builds the main window's menu tree from the command runner's actions, creating every menu with
 * an empty title and setting the titles in a callback handed to followLanguage, which looks them
 * up in the "MenuBar" translation context. It then binds F10 to open the first menu and adds each
 * action that has a shortcut to the window itself. It returns the Video menu so the caller can add
 * to it.
 */
#include "ui/menu_bar.h"

#include "ui/command_runner.h"
#include "ui/follow_language.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace tracktide {

QMenu* fillMenuBar(QMainWindow& window, const CommandRunner& commands) {
    // Each entry is the runner's QAction for that command, so its text, shortcut and checked state
    // come from the runner; this function sets none of them.
    const auto action = [&commands](Command command) { return commands.action(command); };
    // QMainWindow::menuBar creates the bar when the window has none yet.
    QMenuBar* bar = window.menuBar();

    // Titles start empty and only the followLanguage callback below fills them, so a menu added
    // here also needs a line there or it shows no title.
    QMenu* file = bar->addMenu(QString());
    file->addActions({action(Command::New), action(Command::Load), action(Command::Save), action(Command::AddFiles)});
    file->addSeparator();
    file->addAction(action(Command::Exit));

    QMenu* controls = bar->addMenu(QString());
    controls->addActions({action(Command::Play), action(Command::Pause), action(Command::Stop),
                          action(Command::Next), action(Command::Previous)});
    // The separator parts the transport commands from the two seek commands.
    controls->addSeparator();
    controls->addActions({action(Command::SeekBack), action(Command::SeekForward)});

    QMenu* playlist = bar->addMenu(QString());
    playlist->addAction(action(Command::JumpToEntry));
    // Sort is a submenu of Playlist, made after JumpToEntry so it comes second in that menu.
    QMenu* sort = playlist->addMenu(QString());
    sort->addActions({action(Command::SortByFileName), action(Command::SortByPath), action(Command::SortByTitle),
                      action(Command::SortByArtist)});
    sort->addSeparator();
    sort->addAction(action(Command::ReverseOrder));
    playlist->addSeparator();
    playlist->addActions({action(Command::RemoveDuplicates), action(Command::RemoveMissing)});
    playlist->addSeparator();
    playlist->addActions({action(Command::Undo), action(Command::Redo)});

    // Video gets only FullScreen here; the caller adds the rest through the returned pointer.
    QMenu* video = bar->addMenu(QString());
    video->addAction(action(Command::FullScreen));

    QMenu* options = bar->addMenu(QString());
    QMenu* volume = options->addMenu(QString());
    volume->addActions({action(Command::VolumeUp), action(Command::VolumeDown), action(Command::Mute)});
    QMenu* speed = options->addMenu(QString());
    speed->addActions({action(Command::SpeedFast), action(Command::SpeedNormal), action(Command::SpeedSlow)});
    options->addAction(action(Command::ShowTitles));
    options->addAction(action(Command::Shuffle));
    QMenu* levelling = options->addMenu(QString());
    levelling->addActions(
        {action(Command::ReplayGainOff), action(Command::ReplayGainTrack), action(Command::ReplayGainAlbum)});
    options->addAction(action(Command::Notifications));
    QMenu* language = options->addMenu(QString());
    language->addActions({action(Command::English), action(Command::German), action(Command::French),
                          action(Command::Spanish)});

    QMenu* help = bar->addMenu(QString());
    help->addAction(action(Command::HowToUse));
    help->addSeparator();
    help->addAction(action(Command::About));

    // The lambda captures the menu pointers by value, since they outlive this function as children
    // of the bar. The & in each title makes Alt plus the following letter open that menu.
    followLanguage(bar, [=] {
        file->setTitle(QCoreApplication::translate("MenuBar", "&File"));
        controls->setTitle(QCoreApplication::translate("MenuBar", "&Controls"));
        playlist->setTitle(QCoreApplication::translate("MenuBar", "&Playlist"));
        video->setTitle(QCoreApplication::translate("MenuBar", "&Video"));
        sort->setTitle(QCoreApplication::translate("MenuBar", "&Sort"));
        options->setTitle(QCoreApplication::translate("MenuBar", "&Options"));
        volume->setTitle(QCoreApplication::translate("MenuBar", "&Volume"));
        speed->setTitle(QCoreApplication::translate("MenuBar", "&Speed"));
        levelling->setTitle(QCoreApplication::translate("MenuBar", "&ReplayGain"));
        language->setTitle(QCoreApplication::translate("MenuBar", "&Language"));
        help->setTitle(QCoreApplication::translate("MenuBar", "&Help"));
    });

    // F10 opens the menu bar, as on other desktops' windows.
    auto* openMenus = new QAction(&window);
    // The action belongs to the window and is added to it, so F10 works wherever the focus is in
    // the window.
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    // setActiveAction on the File menu's own action highlights that entry in the bar and opens its
    // menu, as a click would.
    QObject::connect(openMenus, &QAction::triggered, bar, [bar, file] { bar->setActiveAction(file->menuAction()); });
    window.addAction(openMenus);

    // The shortcuts work also while the menu bar is hidden (full screen).
    for (const CommandInfo& info : commandTable())
        if (!info.shortcut.isEmpty()) window.addAction(action(info.command));
    // The menu bar owns this menu, as addMenu gave it ownership; the caller must not delete it.
    return video;
}

}  // namespace tracktide
