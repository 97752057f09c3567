#include "ui/menu_bar.h"

#include "ui/command_runner.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace tracktide {

void fillMenuBar(QMainWindow& window, const CommandRunner& commands) {
    const auto action = [&commands](Command command) { return commands.action(command); };
    QMenuBar* bar = window.menuBar();

    QMenu* file = bar->addMenu("&File");
    file->addActions({action(Command::New), action(Command::Load), action(Command::Save), action(Command::AddFiles)});
    file->addSeparator();
    file->addAction(action(Command::Exit));

    QMenu* controls = bar->addMenu("&Controls");
    controls->addActions({action(Command::Play), action(Command::Pause), action(Command::Stop),
                          action(Command::Next), action(Command::Previous)});
    controls->addSeparator();
    controls->addActions({action(Command::SeekBack), action(Command::SeekForward)});

    QMenu* playlist = bar->addMenu("&Playlist");
    playlist->addAction(action(Command::JumpToEntry));
    QMenu* sort = playlist->addMenu("&Sort");
    sort->addActions({action(Command::SortByFileName), action(Command::SortByPath), action(Command::SortByTitle),
                      action(Command::SortByArtist)});
    sort->addSeparator();
    sort->addAction(action(Command::ReverseOrder));
    playlist->addSeparator();
    playlist->addActions({action(Command::RemoveDuplicates), action(Command::RemoveMissing)});
    playlist->addSeparator();
    playlist->addActions({action(Command::Undo), action(Command::Redo)});

    QMenu* options = bar->addMenu("&Options");
    QMenu* volume = options->addMenu("&Volume");
    volume->addActions({action(Command::VolumeUp), action(Command::VolumeDown), action(Command::Mute)});
    QMenu* speed = options->addMenu("&Speed");
    speed->addActions({action(Command::SpeedFast), action(Command::SpeedNormal), action(Command::SpeedSlow)});
    options->addAction(action(Command::ShowTitles));
    options->addAction(action(Command::Shuffle));
    QMenu* levelling = options->addMenu(QCoreApplication::translate("MenuBar", "&ReplayGain"));
    levelling->addActions(
        {action(Command::ReplayGainOff), action(Command::ReplayGainTrack), action(Command::ReplayGainAlbum)});
    QMenu* language = options->addMenu("&Language");
    language->addAction(action(Command::English));

    QMenu* help = bar->addMenu("&Help");
    help->addAction(action(Command::HowToUse));
    help->addSeparator();
    help->addAction(action(Command::About));

    // F10 opens the menu bar, as on other desktops' windows.
    auto* openMenus = new QAction(&window);
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    QObject::connect(openMenus, &QAction::triggered, bar, [bar, file] { bar->setActiveAction(file->menuAction()); });
    window.addAction(openMenus);
}

}  // namespace tracktide
