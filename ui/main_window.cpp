/*
 * Builds and runs the main window. The constructor lays out the controls and ties the picture to
 * the player. link, called once the program's parts exist, binds the adjustment rows, menus,
 * buttons, shortcut guard, playback-mode boxes and full screen to those parts. Until link runs, a
 * drop does nothing and a close is not held back. The layout follows the Show Playlist box and
 * window-state changes through applyLayout. A close waits while the position model runs pending
 * events, and closing is emitted only when the window really closes.
 */
#include "ui/main_window.h"

#include "playback/player.h"
#include "playback/position_model.h"
#include "ui/command_runner.h"
#include "ui/full_screen.h"
#include "ui/icons.h"
#include "ui/media_opener.h"
#include "ui/menu_bar.h"
#include "ui/track_menus.h"
#include "ui/playback_modes.h"
#include "ui/playlist_panel.h"
#include "ui/position_binding.h"
#include "ui/shortcut_guard.h"
#include "ui/twips.h"
#include "ui/video_widget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>

namespace tracktide {

MainWindow::MainWindow(Player& player, PlaylistPanel* playlistPanel, QWidget* parent)
    : QMainWindow(parent), player_(player), playlistPanel_(playlistPanel) {
    setObjectName("mainWindow");
    setWindowTitle(QStringLiteral("Tracktide"));
    setWindowIcon(programIcon());
    // There is no maximise hint, which matches the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    buildControls();
    setFocusOrder();

    connect(&player_, &Player::videoFrame, videoArea_, &VideoWidget::setFrame);
    connect(videoArea_, &VideoWidget::outputChanged, &player_, &Player::setVideoOutput);
    connect(showPlaylistBox_, &QCheckBox::toggled, this, &MainWindow::applyLayout);

    // The window takes exactly the size of its menu bar and client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    applyLayout();
    // At 15 twips to a pixel this places the window at 111, 177 pixels.
    move(fromTwips(1665), fromTwips(2655));
}

void MainWindow::link(const Links& links) {
    positions_ = &links.positions;
    opener_ = &links.opener;
    // The binding is parented to the window, so it lives as long as the window does.
    new PositionBinding(*positions_,
                        {{progressBar_, progressField_}, {selectStartBar_, selectStartField_},
                         {selectEndBar_, selectEndField_}, {speedBar_, speedField_}, loopBox_},
                        this);
    CommandRunner& commands = links.commands;
    addTrackMenus(*fillMenuBar(*this, commands), player_);
    const std::pair<QAbstractButton*, Command> buttons[] = {
        {playButton_, Command::Play}, {stopButton_, Command::Stop},   {nextButton_, Command::Next},
        {previousButton_, Command::Previous}, {aboutButton_, Command::About}, {exitButton_, Command::Exit}};
    for (const auto& [button, command] : buttons)
        connect(button, &QAbstractButton::clicked, &commands, [&commands, command = command] { commands.run(command); });
    playlistPanel_->connectCommands(commands);

    auto* guard = new ShortcutGuard(commands.shortcuts(), this);
    for (QWidget* control : std::initializer_list<QWidget*>{progressField_, selectStartField_, selectEndField_,
                                                             speedField_, progressBar_, selectStartBar_,
                                                             selectEndBar_, speedBar_, playlistPanel_->view()})
        guard->watch(control);
    bindModes(links.modes);
    // Made last, once the menus and commands are bound; the callback lets full screen run
    // applyLayout again.
    fullScreen_ = new FullScreenView({*this, *client_, *videoArea_, [this] { applyLayout(); }}, commands);
}

void MainWindow::bindModes(PlaybackModes& modes) {
    // The boxes show the modes and set them; each follows the other. (Loop
    // is the position model's, bound with the rows.)
    const std::pair<QCheckBox*, void (PlaybackModes::*)(bool)> setters[] = {
        {autoPlayBox_, &PlaybackModes::setAutoPlays}, {clickToPlayBox_, &PlaybackModes::setClicksPlay}};
    for (const auto& [box, set] : setters) {
        (modes.*set)(box->isChecked());
        connect(box, &QCheckBox::toggled, &modes, set);
    }
    // setChecked with an unchanged value emits no toggled, so the connections in both directions
    // do not feed each other in a loop.
    connect(&modes, &PlaybackModes::autoPlaysChanged, autoPlayBox_, &QCheckBox::setChecked);
    connect(&modes, &PlaybackModes::clicksPlayChanged, clickToPlayBox_, &QCheckBox::setChecked);
}

namespace {
// The local files among dropped URLs, or nothing when any is not one.
bool takesDrop(const QDropEvent* event) { return !MediaOpener::droppedPaths(event->mimeData()).empty(); }
}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (takesDrop(event)) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (takesDrop(event)) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    // Before link there is no opener, so a drop is ignored here even if dragEnterEvent accepted
    // it.
    if (!opener_ || !takesDrop(event)) return;
    event->acceptProposedAction();
    opener_->openDropped(event->mimeData());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // firstShown is emitted once, queued so that it runs after this show event has been handled.
    if (shownBefore_) return;
    shownBefore_ = true;
    QMetaObject::invokeMethod(this, &MainWindow::firstShown, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close asked for while the selection end lets events run waits for it.
    if (positions_ && positions_->inPendingEvents()) {
        // The close is refused for now. One queued, single-shot connection retries close() when
        // pendingEventsDone fires, and closeWaiting_ stops repeated requests from adding more
        // connections.
        event->ignore();
        if (!closeWaiting_) {
            closeWaiting_ = true;
            connect(
                positions_, &PositionModel::pendingEventsDone, this,
                [this] {
                    closeWaiting_ = false;
                    close();
                },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        return;
    }
    // Reached only by a close that goes through, including the retried one.
    emit closing();
    event->accept();
}

void MainWindow::showPlaylistName(const std::string& name) {
    const QString title = QStringLiteral("Tracktide - ") + QString::fromLocal8Bit(name);
    // An unchanged title is not set again.
    if (windowTitle() != title) setWindowTitle(title);
}

void MainWindow::showCover(const QImage& cover) { videoArea_->setCover(cover); }

void MainWindow::applyLayout() {
    // A minimized window keeps its size; changeEvent applies it on restore.
    // Full screen lays itself out and applies it on leaving.
    if (isMinimized() || isFullScreen()) return;
    const bool shown = showPlaylistBox_->isChecked();
    // The height is 393 with the playlist and 278 without it; the width is always 636.
    client_->setFixedSize(kClientWidth, shown ? kPlaylistHeight : kCompactHeight);
    // Each time, the panel's y is set to 4200 twips and its x is kept.
    playlistPanel_->move(playlistPanel_->x(), fromTwips(4200));
    playlistPanel_->setVisible(shown);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        applyLayout();
        videoArea_->setWindowShown(!isMinimized());  // no frames are made while minimised
    }
    // The playButton_ check skips a palette change that arrives before buildControls has made the
    // buttons.
    if (event->type() == QEvent::PaletteChange && playButton_) refreshGlyphs();
}

}  // namespace tracktide
