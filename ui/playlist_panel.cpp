/*
 * Builds the playlist panel's widgets at fixed twip rectangles and keeps the list view's highlight
 * in step with the playlist's selection in both directions. The view shows a PlaylistPresentation
 * proxy of the playlist. A click in the view goes to Playlist::select, and the playlist's
 * selectionChanged and highlightRestored signals come back through showSelection. Two fields stop
 * loops and stray picks: syncingSelection_ marks the panel's own writes to the selection model,
 * and editing_ counts row edits in progress, so highlight moves the view makes during an edit
 * never reach the playlist. The tool buttons and Enter only run commands after connectCommands has
 * handed over the CommandRunner.
 */
#include "ui/playlist_panel.h"

#include "core/playlist.h"
#include "ui/command_runner.h"
#include "ui/control_helpers.h"
#include "ui/follow_language.h"
#include "ui/icons.h"
#include "ui/playlist_presentation.h"
#include "ui/twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace tracktide {

PlaylistPanel::PlaylistPanel(Playlist& playlist, TagCache& tags, const NowPlaying& nowPlaying, QWidget* parent)
    : QFrame(parent), playlist_(playlist) {
    setObjectName("playlistPanel");
    setFrameShape(QFrame::NoFrame);
    guardEdits();  // before the presentation, which passes the playlist's changes on
    presentation_ = new PlaylistPresentation(playlist_, tags, nowPlaying, this);
    build();
    // ...and the guard comes down after the view has taken each edit.
    connect(&playlist_, &QAbstractItemModel::rowsRemoved, this, &PlaylistPanel::endEdit);
    connect(&playlist_, &QAbstractItemModel::rowsInserted, this, &PlaylistPanel::endEdit);
    connect(&playlist_, &QAbstractItemModel::modelReset, this, &PlaylistPanel::endEdit);

    // Remove and the arrows call the playlist without a row, so the playlist decides which entry
    // they act on.
    connect(removeButton_, &QPushButton::clicked, this, [this] { playlist_.remove(); });
    connect(moveUpButton_, &QPushButton::clicked, this, [this] { playlist_.moveUp(); });
    connect(moveDownButton_, &QPushButton::clicked, this, [this] { playlist_.moveDown(); });
    // A change the panel writes itself (syncingSelection_) or one the view makes while rows are
    // edited (editing_ > 0) is not passed on. Otherwise the first selected row becomes the
    // playlist's highlight, or -1 when nothing is selected; single selection means there is at
    // most one.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncingSelection_ || editing_ > 0) return;
        const QModelIndexList rows = view_->selectionModel()->selectedRows();
        playlist_.select(rows.isEmpty() ? -1 : rows.first().row());
    });
    connect(&playlist_, &Playlist::selectionChanged, this, &PlaylistPanel::showSelection);
    // An undo puts the highlight back without the selection handler.
    connect(&playlist_, &Playlist::highlightRestored, this, &PlaylistPanel::showSelection);
    // Filtering the view's key presses lets Enter and Delete be handled before the view acts on
    // them.
    view_->installEventFilter(this);
}

PlaylistPanel::~PlaylistPanel() {
    // The view goes before the presentation it shows.
    delete view_;
}

// Places the caption, view, buttons and frames at twip rectangles. All visible text is set in the
// callback given to followLanguage rather than here.
void PlaylistPanel::build() {
    auto* caption = new QLabel(this);
    caption->setGeometry(twips(30, 30, 915, 255));
    caption->setFont(narrowFont(caption, 9.75));

    view_ = place(new QListView(this), "playlistView", twips(0, 270, 5145, 1425));
    view_->setModel(presentation_);
    // The presentation takes the view for its row delegate, its play icon, its scrolling and the
    // rows it treats as visible.
    presentation_->setView(view_);
    view_->setUniformItemSizes(true);  // a full playlist scrolls without lag
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    caption->setBuddy(view_);

    removeButton_ = place(new QPushButton(this), "removeButton", twips(5220, 270, 795, 375));
    removeButton_->setFont(narrowFont(removeButton_, 9.75));
    auto* priorityFrame = frame(this, {}, "priorityFrame", twips(5220, 690, 795, 1005));
    QFont arrows = font();
    arrows.setPointSizeF(15.75);
    // The move buttons show the up and down arrow characters (U+2191, U+2193) in a 15.75 point
    // font instead of icons.
    moveUpButton_ = place(new QPushButton(QString(QChar(0x2191)), priorityFrame), "moveUpButton",
                          twips(180, 180, 435, 375));
    moveDownButton_ = place(new QPushButton(QString(QChar(0x2193)), priorityFrame), "moveDownButton",
                            twips(180, 570, 435, 375));
    moveUpButton_->setFont(arrows);
    moveDownButton_->setFont(arrows);

    auto* tools = frame(this, {}, "playlistToolsFrame", twips(6090, 270, 3195, 1125));
    newButton_ = pictureButton(tools, "newButton", twips(90, 210, 765, 825),
                               themedIcon("document-new", QStyle::SP_FileIcon), "New");
    loadButton_ = pictureButton(tools, "loadButton", twips(840, 210, 765, 825),
                                themedIcon("document-open", QStyle::SP_DialogOpenButton), "Load");
    saveButton_ = pictureButton(tools, "saveButton", twips(1590, 210, 765, 825),
                                themedIcon("document-save", QStyle::SP_DialogSaveButton), "Save");
    addFilesButton_ = pictureButton(tools, "addFilesButton", twips(2340, 210, 765, 825),
                                    themedIcon("list-add", QStyle::SP_FileDialogNewFolder), "Add Files");
    // `=` copies the local caption, frame and tools pointers into the callback; the members are
    // reached through this.
    followLanguage(this, [=, this] {
        caption->setText(tr("Playlist:"));
        view_->setAccessibleName(tr("Playlist"));
        removeButton_->setText(tr("Remove"));
        priorityFrame->setTitle(tr("Priority"));
        moveUpButton_->setToolTip(tr("Move up"));
        moveDownButton_->setToolTip(tr("Move down"));
        moveUpButton_->setAccessibleName(tr("Move Up"));
        moveDownButton_->setAccessibleName(tr("Move Down"));
        tools->setTitle(tr("Playlist tools"));
        setButtonCaption(newButton_, tr("New"));
        setButtonCaption(loadButton_, tr("Load"));
        setButtonCaption(saveButton_, tr("Save"));
        setButtonCaption(addFilesButton_, tr("Add Files"));
    });
}

void PlaylistPanel::connectCommands(CommandRunner& commands) {
    commands_ = &commands;
    // Each tool button is paired with its own Command. The command is copied into the lambda, so
    // each button keeps its own value after the loop.
    const std::pair<QAbstractButton*, Command> buttons[] = {{newButton_, Command::New},
                                                            {loadButton_, Command::Load},
                                                            {saveButton_, Command::Save},
                                                            {addFilesButton_, Command::AddFiles}};
    for (const auto& [button, command] : buttons)
        connect(button, &QAbstractButton::clicked, this, [this, command = command] { commands_->run(command); });
    // The runner's current Show Titles state is taken first and then followed, so the presentation
    // matches even if the setting was on before the panel was connected.
    presentation_->setShowTitles(commands.showsTitles());
    connect(&commands, &CommandRunner::showTitlesChanged, presentation_, &PlaylistPresentation::setShowTitles);
}

// Tab visits the four tools, then Move Down before Move Up, then Remove, and the list last.
QList<QWidget*> PlaylistPanel::focusOrder() const {
    return {newButton_, loadButton_, saveButton_, addFilesButton_, moveDownButton_, moveUpButton_, removeButton_,
            view_};
}

void PlaylistPanel::guardEdits() {
    // Removing, clearing and loading only edit the list: the view must not
    // move its highlight to a neighbour by itself, which would run the
    // selection handler and start another entry. Connected before the view
    // takes the model, so the guard is up before the view reacts...
    const auto begin = [this] { ++editing_; };
    connect(&playlist_, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(&playlist_, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(&playlist_, &QAbstractItemModel::modelAboutToBeReset, this, begin);
}

void PlaylistPanel::endEdit() {
    // ...and connected after it, so the guard comes down once it has: the
    // playlist's own highlight (none after an edit) is shown again.
    const int highlighted = playlist_.selection();
    // The flag stops the selection handler from writing this restored highlight back to the
    // playlist.
    syncingSelection_ = true;
    // clear() drops the current index as well as the selection, unlike the clearSelection in
    // showSelection.
    if (highlighted < 0)
        view_->selectionModel()->clear();
    else
        view_->selectionModel()->setCurrentIndex(presentation_->index(highlighted, 0),
                                                 QItemSelectionModel::ClearAndSelect);
    syncingSelection_ = false;
    // Each begin is paired with exactly one end signal (removed, inserted or reset), so editing_
    // returns to zero. The decrement comes last, so the handler stays blocked while the highlight
    // is restored.
    --editing_;
}

// Shows the playlist's highlight in the view. A row of -1 clears the selection but keeps the
// current index; any other row becomes current and the only selected row. The flag keeps the
// handler from sending it back.
void PlaylistPanel::showSelection(int row) {
    syncingSelection_ = true;
    if (row < 0)
        view_->selectionModel()->clearSelection();
    else
        view_->selectionModel()->setCurrentIndex(presentation_->index(row, 0), QItemSelectionModel::ClearAndSelect);
    syncingSelection_ = false;
}

// Return, Enter and Delete are consumed, so the view does not also act on them. Every other event
// is passed on to QFrame as usual.
bool PlaylistPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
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
    return QFrame::eventFilter(watched, event);
}

// Nothing happens when no entry is highlighted or before connectCommands has been called.
void PlaylistPanel::playHighlighted() {
    const int highlighted = playlist_.selection();
    if (highlighted < 0 || !commands_) return;
    commands_->playEntry(highlighted);
}

}  // namespace tracktide
