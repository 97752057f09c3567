#include "ui/main_window.h"

#include "core/folder_path.h"
#include "core/foreign_playlist.h"
#include "core/media_types.h"
#include "core/tag_cache.h"
#include "core/regular_file.h"
#include "playback/player.h"
#include "playback/position_controls.h"
#include "playback/sequencer.h"
#include "playback/video_widget.h"
#include "ui/file_windows.h"
#include "ui/folder_browser.h"
#include "ui/help.h"
#include "ui/icons.h"
#include "ui/media_opener.h"
#include "ui/playlist_presentation.h"
#include "ui/placement.h"
#include "ui/product.h"
#include "ui/twips.h"
#include "ui/welcome_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLayout>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QToolButton>

namespace tracktide {

namespace {
const QString kProductName = QStringLiteral("Tracktide");
constexpr double kSeekStep = 5.0;

// Keys a text field keeps for itself even where a menu shortcut uses them.
bool isTypingKey(const QKeySequence& keys) {
    return keys == QKeySequence(Qt::Key_Space) || keys == QKeySequence(Qt::Key_Left) ||
           keys == QKeySequence(Qt::Key_Right);
}
}

MainWindow::MainWindow(std::unique_ptr<Player> player, StateFiles stateFiles, QWidget* parent)
    : QMainWindow(parent), player_(std::move(player)) {
    setObjectName("mainWindow");
    setWindowTitle(kProductName);
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sequencer_ = new Sequencer(playlist_, *player_, this);
    SessionWindows& windows = *this;
    session_ = std::make_unique<Session>(std::move(stateFiles), playlist_, location_, *sequencer_, *player_, windows);

    MediaOpener::Actions actions;
    actions.loadPlaylist = [this](const std::string& path) { loadPlaylistArgument(path); };
    actions.playEntry = [this](int index) {
        playlist_.setCurrentIndex(index);
        run(Command::Play);
    };
    actions.tell = [this](const QString& text) { tellWithoutWaiting(text); };
    opener_ = new MediaOpener(playlist_, std::move(actions), this);
    setAcceptDrops(true);
    tagCache_ = std::make_unique<TagCache>(std::make_shared<TagLibReader>());
    settings_ = Settings::read(session_->files().folder());

    buildControls();
    buildMenus();
    setFocusOrder();
    connectControls();

    // The window takes exactly the size of its menu bar and client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    applyLayout();
    move(fromTwips(1665), fromTwips(2655));
}

MainWindow::~MainWindow() {
    // The other windows may refer to the playlist this window owns.
    for (QWidget* window : std::initializer_list<QWidget*>{addFiles_, load_, save_, welcome_}) delete window;
    // The view and its presentation go before the playlist and tag cache they show.
    delete playlistView_;
    delete presentation_;
}

namespace {
// The local files among dropped URLs, as the system's bytes; nothing when
// any is not a local file.
std::vector<std::string> droppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        std::string path = pathOfFileUrl(url.toEncoded().toStdString());
        if (path.empty()) return {};
        paths.push_back(std::move(path));
    }
    return paths;
}
}  // namespace

void MainWindow::startUp(const std::vector<std::string>& arguments) {
    session_->restoreAtStartUp();
    if (arguments.empty()) return;
    if (arguments.size() == 1) {
        // The desktop hands a file over as a URL (its entry's %U).
        const std::string& given = arguments.front();
        const std::string path = kindOfUrl(given) == UrlKind::LocalFile ? pathOfFileUrl(given) : given;
        if (isTracktidePlaylistName(path)) {
            loadPlaylistArgument(path);
            return;
        }
    }
    // The first medium named plays once it is found, instead of entry 0;
    // if none is, entry 0 plays as at any start.
    session_->setPlaysAtFirstShow(false);
    connect(
        opener_, &MediaOpener::opened, this,
        [this](int added) {
            if (added == 0) sequencer_->play();
        },
        Qt::SingleShotConnection);
    openPaths(arguments, currentFolder(), true);
}

void MainWindow::openPaths(std::vector<std::string> paths, std::string baseFolder, bool play) {
    opener_->open(std::move(paths), std::move(baseFolder), play);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = droppedPaths(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    openPaths(std::move(paths), "/", false);  // a drop starts no playback by itself
}

void MainWindow::loadPlaylistArgument(const std::string& given) {
    std::string path = given;
    if (path[0] != '/') path = childPath(currentFolder(), path);
    const auto slash = path.rfind('/');
    const std::string folder = normalizedFolder(path.substr(0, slash));
    const std::string name = path.substr(slash + 1);
    const QString shown = QString::fromLocal8Bit(given);
    // One that cannot be opened changes nothing.
    if (const RegularFile file(path); !file.isOpen()) {
        tellWithoutWaiting("Could not open the playlist " + shown + ".\n" + QString::fromLocal8Bit(file.reason()) + ".");
        return;
    }
    const LoadResult result = loadPlaylist(folder.empty() ? "/" : folder, name, playlist_, location_,
                                           [this](const std::string& n) { showPlaylistName(n); });
    if (!result.ok())
        tellWithoutWaiting("Could not load the playlist " + shown + ".\n" + QString::fromLocal8Bit(result.describe()));
    playlist_.setCurrentIndex(0);
}

void MainWindow::tellWithoutWaiting(const QString& text) {
    // Shown once the event loop runs: start-up goes on, the window appears
    // and the desktop's media interface answers meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            auto* box = new QMessageBox(QMessageBox::Warning, kProductName, text, QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        },
        Qt::QueuedConnection);
}

AddFilesWindow* MainWindow::addFilesWindow() {
    if (!addFiles_) addFiles_ = new AddFilesWindow(playlist_, this);
    return addFiles_;
}

LoadWindow* MainWindow::loadWindow() {
    if (!load_) {
        load_ = new LoadWindow(playlist_, location_, [this](const std::string& n) { showPlaylistName(n); }, this);
        placeBeside(load_);
    }
    return load_;
}

SaveWindow* MainWindow::saveWindow() {
    if (!save_) {
        save_ = new SaveWindow(playlist_, this);
        placeBeside(save_);
    }
    return save_;
}

void MainWindow::placeBeside(QWidget* window) const {
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    window->move(placeBesideFrame(frameGeometry(), geometry().top(), window->size(), room));
}

void MainWindow::showWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::openLoadWindowHidden() { loadWindow(); }

bool MainWindow::pointLoadWindowAt(const std::string& folder) { return loadWindow()->pointAt(folder); }

bool MainWindow::chooseLoadFile(const std::string& name) {
    loadWindow()->files()->setFileName(name);
    return true;
}

bool MainWindow::loadChosenPlaylist() { return loadWindow()->loadChosenPlaylist(); }

void MainWindow::prepareAddFilesWindow() { addFilesWindow()->pointAt(homeFolder()); }

WelcomeWindow* MainWindow::welcomeWindow() const { return welcome_; }

void MainWindow::showWelcome() {
    if (!welcome_) welcome_ = new WelcomeWindow();
    showWindow(welcome_);
}

void MainWindow::closeOtherWindows() {
    for (QWidget* window : std::initializer_list<QWidget*>{addFiles_, load_, save_, welcome_})
        if (window) window->close();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            session_->afterFirstShow();
            tagCache_->setPaused(false);  // tags are read once the window is up
        },
        Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close asked for while the selection end lets events run waits for it.
    if (positions_->inPendingEvents()) {
        event->ignore();
        if (!closeWaiting_) {
            closeWaiting_ = true;
            connect(
                positions_, &PositionControls::pendingEventsDone, this,
                [this] {
                    closeWaiting_ = false;
                    close();
                },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        return;
    }
    session_->closing();
    event->accept();
}

void MainWindow::buildMenus() {
    for (const CommandInfo& info : commandTable()) {
        auto* act = new QAction(QString::fromLatin1(info.caption), this);
        act->setShortcut(info.shortcut);
        connect(act, &QAction::triggered, this, [this, command = info.command] { run(command); });
        actions_[info.command] = act;
    }
    action(Command::Mute)->setCheckable(true);
    action(Command::ShowTitles)->setCheckable(true);
    action(Command::ShowTitles)->setChecked(settings_.showTitles);
    presentation_->setShowTitles(settings_.showTitles);

    QMenu* file = menuBar()->addMenu("&File");
    file->addActions({action(Command::New), action(Command::Load), action(Command::Save), action(Command::AddFiles)});
    file->addSeparator();
    file->addAction(action(Command::Exit));

    QMenu* controls = menuBar()->addMenu("&Controls");
    controls->addActions({action(Command::Play), action(Command::Pause), action(Command::Stop),
                          action(Command::Next), action(Command::Previous)});
    controls->addSeparator();
    controls->addActions({action(Command::SeekBack), action(Command::SeekForward)});

    QMenu* options = menuBar()->addMenu("&Options");
    QMenu* volume = options->addMenu("Volume");
    volume->addActions({action(Command::VolumeUp), action(Command::VolumeDown), action(Command::Mute)});
    QMenu* speed = options->addMenu("Speed");
    speed->addActions({action(Command::SpeedFast), action(Command::SpeedNormal), action(Command::SpeedSlow)});
    options->addAction(action(Command::ShowTitles));
    QMenu* language = options->addMenu("Language");
    language->addAction(action(Command::English));

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction(action(Command::HowToUse));
    help->addSeparator();
    help->addAction(action(Command::About));

    // F10 opens the menu bar, as on other desktops' windows.
    auto* openMenus = new QAction(this);
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    connect(openMenus, &QAction::triggered, this, [this, file] {
        menuBar()->setActiveAction(file->menuAction());
    });
    addAction(openMenus);
}

void MainWindow::connectControls() {
    const std::pair<QAbstractButton*, Command> buttons[] = {
        {playButton_, Command::Play},   {stopButton_, Command::Stop},   {nextButton_, Command::Next},
        {previousButton_, Command::Previous}, {aboutButton_, Command::About}, {exitButton_, Command::Exit},
        {newButton_, Command::New},   {loadButton_, Command::Load},   {saveButton_, Command::Save},
        {addFilesButton_, Command::AddFiles}};
    for (const auto& [button, command] : buttons)
        connect(button, &QAbstractButton::clicked, this, [this, command = command] { run(command); });

    connect(removeButton_, &QPushButton::clicked, this, [this] { playlist_.remove(); });
    connect(moveUpButton_, &QPushButton::clicked, this, [this] { playlist_.moveUp(); });
    connect(moveDownButton_, &QPushButton::clicked, this, [this] { playlist_.moveDown(); });
    connect(&playlist_, &Playlist::autoPlayOffRequested, this, [this] { autoPlayBox_->setChecked(false); });

    sequencer_->setAutoPlay(autoPlayBox_->isChecked());
    sequencer_->setClickToPlay(clickToPlayBox_->isChecked());
    connect(autoPlayBox_, &QCheckBox::toggled, sequencer_, &Sequencer::setAutoPlay);
    connect(clickToPlayBox_, &QCheckBox::toggled, sequencer_, &Sequencer::setClickToPlay);
    connect(showPlaylistBox_, &QCheckBox::toggled, this, &MainWindow::applyLayout);

    connect(player_.get(), &Player::videoFrame, videoArea_, &VideoWidget::setFrame);
    connect(videoArea_, &VideoWidget::outputChanged, player_.get(), &Player::setVideoOutput);
    for (QWidget* field : std::initializer_list<QWidget*>{progressField_, selectStartField_, selectEndField_,
                                                           speedField_, progressBar_, selectStartBar_,
                                                           selectEndBar_, speedBar_, playlistView_})
        field->installEventFilter(this);
    connect(loopBox_, &QCheckBox::toggled, this, &MainWindow::repeatChanged);
    connect(autoPlayBox_, &QCheckBox::toggled, this, &MainWindow::repeatChanged);

    positions_ = new PositionControls({progressBar_, progressField_, selectStartBar_, selectStartField_, selectEndBar_, selectEndField_, speedBar_, speedField_, loopBox_},
                                      *player_, this);
    // Direct: the bars follow the media before the advance rule runs.
    connect(sequencer_, &Sequencer::barStepsDue, positions_, &PositionControls::barSteps);
    connect(sequencer_, &Sequencer::durationRefined, positions_, &PositionControls::followRefinedDuration);

    // The highlighted line lives in the playlist; the view follows it both ways.
    connect(playlistView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncingSelection_ || editingPlaylist_ > 0) return;
        const QModelIndexList rows = playlistView_->selectionModel()->selectedRows();
        playlist_.select(rows.isEmpty() ? -1 : rows.first().row());
    });
    connect(&playlist_, &QAbstractItemModel::rowsRemoved, this, &MainWindow::endPlaylistEdit);
    connect(&playlist_, &QAbstractItemModel::rowsInserted, this, &MainWindow::endPlaylistEdit);
    connect(&playlist_, &QAbstractItemModel::modelReset, this, &MainWindow::endPlaylistEdit);
    connect(&playlist_, &Playlist::selectionChanged, this, [this](int row) {
        syncingSelection_ = true;
        if (row < 0)
            playlistView_->selectionModel()->clearSelection();
        else
            playlistView_->selectionModel()->setCurrentIndex(presentation_->index(row, 0),
                                                             QItemSelectionModel::ClearAndSelect);
        syncingSelection_ = false;
    });
}

void MainWindow::guardPlaylistEdits() {
    // Removing, clearing and loading only edit the list: the view must not
    // move its highlight to a neighbour by itself, which would run the
    // selection handler and start another entry. Connected before the view
    // takes the model, so the guard is up before the view reacts...
    const auto begin = [this] { ++editingPlaylist_; };
    connect(&playlist_, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(&playlist_, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(&playlist_, &QAbstractItemModel::modelAboutToBeReset, this, begin);
}

void MainWindow::endPlaylistEdit() {
    // ...and connected after it, so the guard comes down once it has: the
    // playlist's own highlight (none after an edit) is shown again.
    const int highlighted = playlist_.selection();
    syncingSelection_ = true;
    if (highlighted < 0)
        playlistView_->selectionModel()->clear();
    else
        playlistView_->selectionModel()->setCurrentIndex(presentation_->index(highlighted, 0),
                                                         QItemSelectionModel::ClearAndSelect);
    syncingSelection_ = false;
    --editingPlaylist_;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        // A focused scroll bar keeps its arrows.
        if (qobject_cast<QScrollBar*>(watched)) {
            if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) key->accept();
            return false;
        }
        // A text field keeps Space and the arrows, but claims other keys of
        // its own too (Ctrl+U deletes the line): there the menus win.
        if (isTypingKey(pressed)) return false;
        for (const auto& [command, act] : actions_)
            if (!act->shortcut().isEmpty() && act->shortcut() == pressed) return true;  // left unaccepted
    }
    if (watched == playlistView_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            playHighlighted();
            return true;
        case Qt::Key_Delete:
            playlist_.remove();
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::playHighlighted() {
    const int highlighted = playlist_.selection();
    if (highlighted < 0) return;
    playlist_.setCurrentIndex(highlighted);
    run(Command::Play);
}

bool MainWindow::loops() const { return loopBox_->isChecked(); }
void MainWindow::setLoops(bool on) { loopBox_->setChecked(on); }
bool MainWindow::autoPlays() const { return autoPlayBox_->isChecked(); }
void MainWindow::setAutoPlays(bool on) { autoPlayBox_->setChecked(on); }

void MainWindow::run(Command command) {
    switch (command) {
    case Command::Play:
        sequencer_->play();
        break;
    case Command::Pause:
        sequencer_->togglePause();
        break;
    case Command::Stop:
        sequencer_->stop();
        break;
    case Command::SeekBack:
        positions_->seekBy(-kSeekStep);
        break;
    case Command::SeekForward:
        positions_->seekBy(kSeekStep);
        break;
    case Command::Next:
        sequencer_->next();
        break;
    case Command::Previous:
        sequencer_->previous();
        break;
    case Command::New:
        clearPlaylist();
        break;
    case Command::Exit:
        emit exitRequested();
        break;
    case Command::About:
        showAbout();
        break;
    case Command::HowToUse:
        showHelp();
        break;
    case Command::Load:
        showWindow(loadWindow());
        break;
    case Command::Save:
        showWindow(saveWindow());
        break;
    case Command::AddFiles:
        showWindow(addFilesWindow());
        break;
    case Command::VolumeUp:
        stepVolume(*player_, 500);
        break;
    case Command::VolumeDown:
        stepVolume(*player_, -500);
        break;
    case Command::Mute:
        action(Command::Mute)->setChecked(toggleMute(*player_));
        break;
    case Command::SpeedFast:
        positions_->setRatePreset(2.0);
        break;
    case Command::SpeedNormal:
        positions_->setRatePreset(1.0);
        break;
    case Command::SpeedSlow:
        positions_->setRatePreset(0.5);
        break;
    case Command::English:
        break;
    case Command::ShowTitles:
        settings_.showTitles = action(Command::ShowTitles)->isChecked();
        presentation_->setShowTitles(settings_.showTitles);
        settings_.write(session_->files().folder());
        break;
    }
    emit commandRan(command);
}

void MainWindow::showPlaylistName(const std::string& name) {
    const QString title = kProductName + " - " + QString::fromLocal8Bit(name);
    if (windowTitle() != title) setWindowTitle(title);
}

void MainWindow::applyLayout() {
    // A minimized window keeps its size; changeEvent applies it on restore.
    if (isMinimized()) return;
    const bool shown = showPlaylistBox_->isChecked();
    client_->setFixedSize(kClientWidth, shown ? kPlaylistHeight : kCompactHeight);
    playlistPanel_->move(playlistPanel_->x(), fromTwips(4200));
    playlistPanel_->setVisible(shown);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        applyLayout();
        videoArea_->setWindowShown(!isMinimized());  // no frames are made while minimised
    }
    if (event->type() == QEvent::PaletteChange && playButton_) refreshGlyphs();
}

void MainWindow::clearPlaylist() {
    QMessageBox question(QMessageBox::NoIcon, kProductName,
                         "Are you sure? This will remove every song from the playlist!",
                         QMessageBox::Yes | QMessageBox::No, this);
    if (question.exec() == QMessageBox::Yes) playlist_.clear();
}

void MainWindow::showAbout() {
    QMessageBox::information(this, kProductName,
                             QStringLiteral("Tracktide %1, a small playlist player for the Linux desktop.\n\n"
                                            "Written by the Tracktide developers, with Qt and GStreamer.\n\n%2")
                                 .arg(QString::fromLatin1(kVersion), QString::fromLatin1(kHomePage)));
}

}  // namespace tracktide
