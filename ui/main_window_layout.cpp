// Where every control of the main window sits. Positions and sizes come in
// twips, 15 to a pixel.
#include "ui/main_window.h"

#include "ui/video_widget.h"
#include "ui/icons.h"
#include "ui/playlist_presentation.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace tracktide {

namespace {

template <typename W>
W* place(W* widget, const char* name, QRect where) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(where);
    return widget;
}

// The captions were laid out for a narrow font: a condensed face keeps them
// within their boxes.
QFont narrowFont(const QWidget* widget, qreal points) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

QToolButton* pictureButton(QWidget* parent, const char* name, QRect where, const QIcon& icon,
                           const QString& caption = {}, const QString& spokenName = {}) {
    auto* button = place(new QToolButton(parent), name, where);
    button->setIcon(icon);
    // What a screen reader says: the caption without its mnemonic, or the role.
    button->setAccessibleName(spokenName.isEmpty() ? QString(caption).remove('&') : spokenName);
    button->setFocusPolicy(Qt::StrongFocus);
    if (caption.isEmpty()) {
        button->setIconSize(where.size() * 2 / 3);
    } else {
        button->setText(caption);
        button->setFont(narrowFont(button, 8.25));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
    }
    return button;
}

QLabel* rowLabel(QWidget* parent, const QString& caption, QRect where) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(where);
    label->setFont(narrowFont(label, 9.75));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The row's caption is the buddy of its field; the bar and the field are
// named after the row for a screen reader.
void nameRow(QLabel* label, QScrollBar* bar, QLineEdit* field) {
    label->setBuddy(field);
    bar->setAccessibleName(label->text());
    field->setAccessibleName(label->text());
}

// A frame's title at a fixed size, as every caption of the layout has, so a
// larger desktop font clips none of them.
QGroupBox* frame(QWidget* parent, const QString& title, const char* name, QRect where) {
    auto* box = place(new QGroupBox(title, parent), name, where);
    box->setFont(narrowFont(box, 9.75));
    return box;
}

// Ranges, steps and start values come from the position model.
QScrollBar* bar(QWidget* parent, const char* name, QRect where) {
    auto* scroll = place(new QScrollBar(Qt::Horizontal, parent), name, where);
    scroll->setFocusPolicy(Qt::StrongFocus);
    return scroll;
}

QLineEdit* field(QWidget* parent, const char* name, QRect where) {
    auto* edit = place(new QLineEdit(parent), name, where);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setFont(narrowFont(edit, 8));
    return edit;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, QRect where, bool checked) {
    auto* box = place(new QCheckBox(caption, parent), name, where);
    box->setFont(narrowFont(box, 8.25));
    box->setChecked(checked);
    return box;
}

}  // namespace

void MainWindow::buildControls() {
    client_ = new QWidget(this);
    client_->setObjectName("client");
    setCentralWidget(client_);

    videoArea_ = place(new VideoWidget(client_), "videoArea", twips(15, 60, 5835, 3675));
    videoArea_->setAccessibleName("Video");

    auto* menuRule = place(new QFrame(client_), "menuRule", twips(-30, 0, 9735, 30));
    menuRule->setFrameShape(QFrame::HLine);
    menuRule->setFrameShadow(QFrame::Sunken);

    auto* controlsFrame = frame(client_, "Controls", "controlsFrame", twips(5940, 60, 2355, 855));
    playButton_ = pictureButton(controlsFrame, "playButton", twips(90, 210, 555, 555), {}, {}, "Play");
    stopButton_ = pictureButton(controlsFrame, "stopButton", twips(630, 210, 555, 555), {}, {}, "Stop");
    previousButton_ =
        pictureButton(controlsFrame, "previousButton", twips(1170, 210, 555, 555), {}, {}, "Previous Track");
    nextButton_ = pictureButton(controlsFrame, "nextButton", twips(1710, 210, 555, 555), {}, {}, "Next Track");
    playButton_->setToolTip("Play");
    stopButton_->setToolTip("Stop");
    previousButton_->setToolTip("Previous Track");
    nextButton_->setToolTip("Next Track");

    QLabel* progressLabel = rowLabel(client_, "Progress", twips(5940, 960, 1215, 375));
    progressBar_ = bar(client_, "progressBar", twips(7050, 960, 1935, 255));
    progressField_ = field(client_, "progressField", twips(9000, 960, 495, 255));
    nameRow(progressLabel, progressBar_, progressField_);
    QLabel* startLabel = rowLabel(client_, "Select Start", twips(5940, 1320, 1695, 255));
    selectStartBar_ = bar(client_, "selectStartBar", twips(7050, 1305, 1935, 255));
    selectStartField_ = field(client_, "selectStartField", twips(9000, 1320, 495, 255));
    nameRow(startLabel, selectStartBar_, selectStartField_);
    QLabel* endLabel = rowLabel(client_, "Select End", twips(5940, 1680, 1455, 255));
    selectEndBar_ = bar(client_, "selectEndBar", twips(7050, 1680, 1935, 255));
    selectEndField_ = field(client_, "selectEndField", twips(9000, 1680, 495, 255));
    nameRow(endLabel, selectEndBar_, selectEndField_);
    QLabel* speedLabel = rowLabel(client_, "Speed", twips(5940, 2040, 1455, 255));
    speedBar_ = bar(client_, "speedBar", twips(7050, 2040, 1935, 255));
    speedField_ = field(client_, "speedField", twips(9000, 2040, 495, 255));
    nameRow(speedLabel, speedBar_, speedField_);

    aboutButton_ = pictureButton(client_, "aboutButton", twips(7125, 3390, 1185, 735),
                                 themedIcon("help-about", QStyle::SP_MessageBoxInformation), "&About");
    exitButton_ = pictureButton(client_, "exitButton", twips(8310, 3390, 1185, 735), {}, "E&xit");
    refreshGlyphs();

    loopBox_ = checkBox(client_, "loopBox", "Loop", twips(30, 3750, 855, 285), false);  // unchecked
    autoPlayBox_ = checkBox(client_, "autoPlayBox", "AutoPlay", twips(960, 3750, 975, 285), true);
    showPlaylistBox_ = checkBox(client_, "showPlaylistBox", "Show Playlist", twips(2010, 3750, 1305, 285), false);
    clickToPlayBox_ = checkBox(client_, "clickToPlayBox", "Click to play", twips(3390, 3750, 1755, 285), true);

    buildPlaylistPanel();
}

void MainWindow::buildPlaylistPanel() {
    playlistPanel_ = place(new QFrame(client_), "playlistPanel", twips(30, 4230, 9465, 1785));
    playlistPanel_->setFrameShape(QFrame::NoFrame);

    auto* caption = new QLabel("Playlist:", playlistPanel_);
    caption->setGeometry(twips(30, 30, 915, 255));
    caption->setFont(narrowFont(caption, 9.75));

    playlistView_ = place(new QListView(playlistPanel_), "playlistView", twips(0, 270, 5145, 1425));
    guardPlaylistEdits();  // before the presentation, which passes the playlist's changes on
    presentation_ = new PlaylistPresentation(playlist_, *tagCache_, *sequencer_, *player_, this);
    playlistView_->setModel(presentation_);
    presentation_->setView(playlistView_);
    playlistView_->setUniformItemSizes(true);  // a full playlist scrolls without lag
    playlistView_->setSelectionMode(QAbstractItemView::SingleSelection);
    playlistView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    playlistView_->setAccessibleName("Playlist");
    caption->setBuddy(playlistView_);

    removeButton_ = place(new QPushButton("Remove", playlistPanel_), "removeButton", twips(5220, 270, 795, 375));
    removeButton_->setFont(narrowFont(removeButton_, 9.75));
    auto* priorityFrame = frame(playlistPanel_, "Priority", "priorityFrame", twips(5220, 690, 795, 1005));
    QFont arrows = font();
    arrows.setPointSizeF(15.75);
    moveUpButton_ = place(new QPushButton(QString(QChar(0x2191)), priorityFrame), "moveUpButton", twips(180, 180, 435, 375));
    moveDownButton_ = place(new QPushButton(QString(QChar(0x2193)), priorityFrame), "moveDownButton", twips(180, 570, 435, 375));
    moveUpButton_->setFont(arrows);
    moveDownButton_->setFont(arrows);
    moveUpButton_->setToolTip("Move up");
    moveDownButton_->setToolTip("Move down");
    moveUpButton_->setAccessibleName("Move Up");
    moveDownButton_->setAccessibleName("Move Down");

    auto* playlistToolsFrame = frame(playlistPanel_, "Playlist tools", "playlistToolsFrame", twips(6090, 270, 3195, 1125));
    newButton_ = pictureButton(playlistToolsFrame, "newButton", twips(90, 210, 765, 825),
                               themedIcon("document-new", QStyle::SP_FileIcon), "New");
    loadButton_ = pictureButton(playlistToolsFrame, "loadButton", twips(840, 210, 765, 825),
                              themedIcon("document-open", QStyle::SP_DialogOpenButton), "Load");
    saveButton_ = pictureButton(playlistToolsFrame, "saveButton", twips(1590, 210, 765, 825),
                               themedIcon("document-save", QStyle::SP_DialogSaveButton), "Save");
    addFilesButton_ = pictureButton(playlistToolsFrame, "addFilesButton", twips(2340, 210, 765, 825),
                               themedIcon("list-add", QStyle::SP_FileDialogNewFolder), "Add Files");
}

void MainWindow::refreshGlyphs() {
    // Drawn from the palette, and again whenever it changes.
    const QPalette& colours = palette();
    playButton_->setIcon(glyphIcon(Glyph::Play, colours));
    stopButton_->setIcon(glyphIcon(Glyph::Stop, colours));
    previousButton_->setIcon(glyphIcon(Glyph::Previous, colours));
    nextButton_->setIcon(glyphIcon(Glyph::Next, colours));
    const QIcon exit = QIcon::fromTheme("application-exit");
    exitButton_->setIcon(exit.isNull() ? glyphIcon(Glyph::Exit, colours) : exit);
}

void MainWindow::setFocusOrder() {
    const QList<QWidget*> order = {videoArea_, progressBar_,  selectStartBar_,  selectEndBar_,  progressField_,     selectStartField_,
                                   selectEndField_,        loopBox_,    showPlaylistBox_,    autoPlayBox_,    previousButton_,  nextButton_,
                                   stopButton_,     playButton_,  exitButton_, clickToPlayBox_,    speedField_,     speedBar_,
                                   aboutButton_,    newButton_, loadButton_,  saveButton_, addFilesButton_, moveDownButton_,
                                   moveUpButton_,     removeButton_,  playlistView_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    videoArea_->setFocus();
}

}  // namespace tracktide
