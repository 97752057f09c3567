#include "app/application.h"

#include "core/playlist_history.h"
#include "core/playlist_tidier.h"
#include "core/tag_cache.h"
#include "lifecycle/session.h"
#include "lifecycle/settings.h"
#include "playback/player.h"
#include "playback/position_model.h"
#include "playback/sequencer.h"
#include "ui/command_runner.h"
#include "ui/audio_cover.h"
#include "ui/desktop_notifier.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/media_opener.h"
#include "ui/mpris.h"
#include "ui/now_playing.h"
#include "ui/placement.h"
#include "ui/playback_modes.h"
#include "ui/playlist_panel.h"
#include "ui/screen_saver.h"
#include "ui/secondary_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

namespace tracktide {

Application::Application(std::unique_ptr<Player> player, StateFiles stateFiles, QObject* parent)
    : QObject(parent),
      translations_(std::make_unique<Translations>()),
      player_(std::move(player)),
      tagCache_(std::make_unique<TagCache>(std::make_shared<TagLibReader>())),
      history_(std::make_unique<PlaylistHistory>(playlist_)),
      tidier_(std::make_unique<PlaylistTidier>(playlist_)),
      sequencer_(std::make_unique<Sequencer>(playlist_, *player_)),
      modes_(std::make_unique<PlaybackModes>()),
      positions_(std::make_unique<PositionModel>(*player_)),
      nowPlaying_(std::make_unique<NowPlaying>(
          *player_, *sequencer_, *tagCache_, *positions_,
          QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/tracktide")) {
    const std::string settingsFolder = stateFiles.folder();
    const Settings settings = Settings::read(settingsFolder);
    // The language chosen in the menu, else the desktop's.
    if (!translations_->use(QString::fromStdString(settings.language))) translations_->use(desktopLanguage());
    buildWindows();
    session_ = std::make_unique<Session>(std::move(stateFiles), playlist_, location_, *sequencer_, *player_, *windows_);
    commands_ = std::make_unique<CommandRunner>(
        CommandRunner::Targets{playlist_, *sequencer_, *player_, *positions_, *windows_, *opener_, *window_,
                               *history_, *tidier_, *tagCache_, *translations_},
        settings, settingsFolder);
    mpris_ = std::make_unique<MprisService>(*commands_, *nowPlaying_, *modes_);
    screenSaver_ = std::make_unique<ScreenSaverInhibitor>(*player_, QDBusConnection::sessionBus());
    audioCover_ = std::make_unique<AudioCover>(*player_, *nowPlaying_,
                                                   [this](const QImage& cover) { window_->showCover(cover); });
    notifier_ = std::make_unique<DesktopNotifier>(*player_, *nowPlaying_, *tagCache_, *window_);
    connectParts();
}

Application::~Application() {
    // The other windows go first: they may refer to the main window.
    windows_.reset();
}

void Application::buildWindows() {
    playlistPanel_ = new PlaylistPanel(playlist_, *tagCache_, *nowPlaying_);
    window_ = std::make_unique<MainWindow>(*player_, playlistPanel_);
    windows_ = std::make_unique<SecondaryWindows>(playlist_, location_, *window_,
                                                  [this](const std::string& name) { window_->showPlaylistName(name); });
    MediaOpener::Actions actions;
    actions.showName = [this](const std::string& name) { window_->showPlaylistName(name); };
    actions.playEntry = [this](int index) { commands_->playEntry(index); };
    actions.tell = [this](const QString& text) { tellWithoutWaiting(window_.get(), text); };
    opener_ = std::make_unique<MediaOpener>(playlist_, location_, std::move(actions));
}

void Application::connectParts() {
    window_->link({*commands_, *modes_, *positions_, *opener_});
    // The sequencer follows AutoPlay and Click to play; a move in the
    // playlist switches AutoPlay off.
    sequencer_->setAutoPlay(modes_->autoPlays());
    sequencer_->setClickToPlay(modes_->clicksPlay());
    connect(modes_.get(), &PlaybackModes::autoPlaysChanged, sequencer_.get(), &Sequencer::setAutoPlay);
    connect(modes_.get(), &PlaybackModes::clicksPlayChanged, sequencer_.get(), &Sequencer::setClickToPlay);
    connect(&playlist_, &Playlist::autoPlayOffRequested, modes_.get(), [this] { modes_->setAutoPlays(false); });
    // Loop is the position model's; the media interface sets it as a play mode.
    modes_->setLoops(positions_->loops());
    connect(modes_.get(), &PlaybackModes::loopsChanged, positions_.get(), &PositionModel::setLoop);
    connect(positions_.get(), &PositionModel::loopChanged, modes_.get(), &PlaybackModes::setLoops);
    // With Loop on nothing follows on without a gap.
    sequencer_->setLoop(positions_->loops());
    connect(positions_.get(), &PositionModel::loopChanged, sequencer_.get(), &Sequencer::setLoop);
    // Direct: the bars follow the media before the advance rule runs.
    connect(sequencer_.get(), &Sequencer::barStepsDue, positions_.get(), &PositionModel::barSteps);
    connect(sequencer_.get(), &Sequencer::durationRefined, positions_.get(), &PositionModel::followRefinedDuration);

    connect(window_.get(), &MainWindow::firstShown, this, [this] {
        session_->afterFirstShow();
        notifier_->passOverLoadedMedia();  // the start-up's own play shows before the window is active
        tagCache_->setPaused(false);  // tags are read once the window is up
    });
    connect(window_.get(), &MainWindow::closing, this, [this] {
        commands_->mainWindowClosed();
        // The client area's corner, where the next start puts it back (in
        // full screen, where the window was before).
        const QRect shown = window_->isFullScreen() ? window_->normalGeometry() : window_->geometry();
        commands_->keepWindowPosition(shown.topLeft());
        session_->closing();
    });
    notifier_->setEnabled(commands_->notifies());
    connect(commands_.get(), &CommandRunner::notificationsChanged, notifier_.get(), &DesktopNotifier::setEnabled);
    connect(commands_.get(), &CommandRunner::exitRequested, this, &Application::exitRequested);
}

void Application::startUp(const std::vector<std::string>& arguments) {
    session_->restoreAtStartUp();
    // Undo starts from the list the start shows; what the command line
    // appends after this can be taken back.
    history_->forget();
    if (opener_->openArguments(arguments) != MediaOpener::Arguments::MediaGathered) return;
    // The first medium named plays once it is found, instead of entry 0;
    // if none is, entry 0 plays as at any start.
    session_->setPlaysAtFirstShow(false);
    connect(
        opener_.get(), &MediaOpener::opened, this,
        [this](int added) {
            if (added == 0) sequencer_->play();
        },
        Qt::SingleShotConnection);
}

void Application::show() {
    if (const std::optional<QPoint> kept = commands_->windowPosition()) {
        // The frame is not known before the first show: room is left for a title bar above the client area.
        const QMargins titleBar(0, window_->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry() - titleBar;
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            screens.prepend(primary->availableGeometry() - titleBar);
        // The client area's place and the size the first show would give:
        // a move before that show means the frame's place where the
        // platform knows the frame already, the client's elsewhere.
        window_->adjustSize();
        window_->setGeometry(QRect(keepOnScreens(*kept, window_->size(), screens), window_->size()));
    }
    window_->show();
}

bool Application::registerMediaInterface() { return mpris_->registerOnSessionBus(); }

}  // namespace tracktide
