#include "ui/main_window.h"

#include "playback/player.h"
#include "playback/sequencer.h"
#include "playback/video_widget.h"
#include "ui/help.h"
#include "ui/icons.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace tracktide {

namespace {
const QString kProductName = QStringLiteral("Tracktide");
}

MainWindow::MainWindow(std::unique_ptr<Player> player, QWidget* parent)
    : QMainWindow(parent), player_(std::move(player)) {
    setObjectName("Form1");
    setWindowTitle(kProductName);
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sequencer_ = new Sequencer(playlist_, *player_, this);

    buildControls();
    buildMenus();
    setFocusOrder();
    connectControls();

    // The window takes exactly the size of its menu bar and client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    applyLayout();
    move(1665 / 15, 2655 / 15);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
    for (const CommandInfo& info : commandTable()) {
        auto* act = new QAction(QString::fromLatin1(info.caption), this);
        act->setShortcut(info.shortcut);
        connect(act, &QAction::triggered, this, [this, command = info.command] { run(command); });
        actions_[info.command] = act;
    }
    action(Command::Mute)->setCheckable(true);

    QMenu* file = menuBar()->addMenu("File");
    file->addActions({action(Command::New), action(Command::Load), action(Command::Save), action(Command::AddFiles)});
    file->addSeparator();
    file->addAction(action(Command::Exit));

    QMenu* controls = menuBar()->addMenu("Controls");
    controls->addActions(
        {action(Command::Play), action(Command::Stop), action(Command::Next), action(Command::Previous)});

    QMenu* options = menuBar()->addMenu("Options");
    QMenu* volume = options->addMenu("Volume");
    volume->addActions({action(Command::VolumeUp), action(Command::VolumeDown), action(Command::Mute)});
    QMenu* speed = options->addMenu("Speed");
    speed->addActions({action(Command::SpeedFast), action(Command::SpeedNormal), action(Command::SpeedSlow)});
    QMenu* language = options->addMenu("Language");
    language->addAction(action(Command::English));

    QMenu* help = menuBar()->addMenu("Help");
    help->addAction(action(Command::HowToUse));
    help->addSeparator();
    help->addAction(action(Command::About));
}

void MainWindow::connectControls() {
    const std::pair<QAbstractButton*, Command> buttons[] = {
        {command6_, Command::Play},   {command7_, Command::Stop},   {command8_, Command::Next},
        {command9_, Command::Previous}, {command10_, Command::About}, {command15_, Command::Exit},
        {command14_, Command::New},   {command2_, Command::Load},   {command12_, Command::Save},
        {command13_, Command::AddFiles}};
    for (const auto& [button, command] : buttons)
        connect(button, &QAbstractButton::clicked, this, [this, command = command] { run(command); });

    connect(command3_, &QPushButton::clicked, this, [this] { playlist_.remove(); });
    connect(command4_, &QPushButton::clicked, this, [this] { playlist_.moveUp(); });
    connect(command5_, &QPushButton::clicked, this, [this] { playlist_.moveDown(); });
    connect(&playlist_, &Playlist::autoPlayOffRequested, this, [this] { check3_->setChecked(false); });

    sequencer_->setAutoPlay(check3_->isChecked());
    sequencer_->setClickToPlay(check4_->isChecked());
    connect(check3_, &QCheckBox::toggled, sequencer_, &Sequencer::setAutoPlay);
    connect(check4_, &QCheckBox::toggled, sequencer_, &Sequencer::setClickToPlay);
    connect(check2_, &QCheckBox::toggled, this, &MainWindow::applyLayout);

    connect(player_.get(), &Player::videoFrame, mediaPlayer1_, &VideoWidget::setFrame);

    // The highlighted line lives in the playlist; the view follows it both ways.
    connect(list3_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncingSelection_) return;
        const QModelIndexList rows = list3_->selectionModel()->selectedRows();
        playlist_.select(rows.isEmpty() ? -1 : rows.first().row());
    });
    connect(&playlist_, &Playlist::selectionChanged, this, [this](int row) {
        syncingSelection_ = true;
        if (row < 0)
            list3_->selectionModel()->clearSelection();
        else
            list3_->selectionModel()->setCurrentIndex(playlist_.index(row), QItemSelectionModel::ClearAndSelect);
        syncingSelection_ = false;
    });
}

void MainWindow::run(Command command) {
    switch (command) {
    case Command::Play:
        sequencer_->play();
        break;
    case Command::Stop:
        sequencer_->stop();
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
        // Leaves at once: nothing is written and the player is not closed.
        QCoreApplication::exit(0);
        break;
    case Command::About:
        showAbout();
        break;
    case Command::HowToUse:
        showHelp();
        break;
    case Command::Load:
    case Command::Save:
    case Command::AddFiles:
    case Command::VolumeUp:
    case Command::VolumeDown:
    case Command::Mute:
    case Command::SpeedFast:
    case Command::SpeedNormal:
    case Command::SpeedSlow:
    case Command::English:
        break;
    }
}

void MainWindow::showPlaylistName(const std::string& name) {
    const QString title = kProductName + " - " + QString::fromLocal8Bit(name);
    if (windowTitle() != title) setWindowTitle(title);
}

void MainWindow::applyLayout() {
    // A minimized window keeps its size; changeEvent applies it on restore.
    if (isMinimized()) return;
    const bool shown = check2_->isChecked();
    client_->setFixedSize(kClientWidth, shown ? kPlaylistHeight : kCompactHeight);
    alldese_->move(alldese_->x(), 4200 / 15);
    alldese_->setVisible(shown);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) applyLayout();
}

void MainWindow::clearPlaylist() {
    QMessageBox question(QMessageBox::NoIcon, kProductName,
                         "Are you sure? This will remove every song from the playlist!",
                         QMessageBox::Yes | QMessageBox::No, this);
    if (question.exec() == QMessageBox::Yes) playlist_.clear();
}

void MainWindow::showAbout() {
    const QString page = helpPagePath();
    QMessageBox::information(
        this, kProductName,
        "Tracktide, a small playlist player for the Linux desktop.\n\n"
        "Written by the Tracktide developers, with Qt and GStreamer.\n\n" +
            (page.isEmpty() ? QString("The help page is under Help > How To Use.")
                            : "Help: " + page));
}

}  // namespace tracktide
