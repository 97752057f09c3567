// Where every control of the main window sits. Positions and sizes come in
// twips, 15 to a pixel.
#include "ui/main_window.h"

#include "playback/video_widget.h"
#include "ui/icons.h"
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
                           const QString& caption = {}) {
    auto* button = place(new QToolButton(parent), name, where);
    button->setIcon(icon);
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

// Ranges, steps and start values come from PositionControls.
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

    mediaPlayer1_ = place(new VideoWidget(client_), "MediaPlayer1", twips(15, 60, 5835, 3675));

    auto* frame4 = place(new QFrame(client_), "Frame4", twips(-30, 0, 9735, 30));
    frame4->setFrameShape(QFrame::HLine);
    frame4->setFrameShadow(QFrame::Sunken);

    auto* frame3 = place(new QGroupBox("Controls", client_), "Frame3", twips(5940, 60, 2355, 855));
    command6_ = pictureButton(frame3, "Command6", twips(90, 210, 555, 555),
                              themedIcon("media-playback-start", QStyle::SP_MediaPlay));
    command7_ = pictureButton(frame3, "Command7", twips(630, 210, 555, 555),
                              themedIcon("media-playback-stop", QStyle::SP_MediaStop));
    command9_ = pictureButton(frame3, "Command9", twips(1170, 210, 555, 555),
                              themedIcon("media-skip-backward", QStyle::SP_MediaSkipBackward));
    command8_ = pictureButton(frame3, "Command8", twips(1710, 210, 555, 555),
                              themedIcon("media-skip-forward", QStyle::SP_MediaSkipForward));
    command6_->setToolTip("Play");
    command7_->setToolTip("Stop");
    command9_->setToolTip("Previous Track");
    command8_->setToolTip("Next Track");

    rowLabel(client_, "Progress", twips(5940, 960, 1215, 375));
    hScroll2_ = bar(client_, "HScroll2", twips(7050, 960, 1935, 255));
    text2_ = field(client_, "Text2", twips(9000, 960, 495, 255));
    rowLabel(client_, "Select Start", twips(5940, 1320, 1695, 255));
    hScroll3_ = bar(client_, "HScroll3", twips(7050, 1305, 1935, 255));
    text3_ = field(client_, "Text3", twips(9000, 1320, 495, 255));
    rowLabel(client_, "Select End", twips(5940, 1680, 1455, 255));
    hScroll4_ = bar(client_, "HScroll4", twips(7050, 1680, 1935, 255));
    text4_ = field(client_, "Text4", twips(9000, 1680, 495, 255));
    rowLabel(client_, "Speed", twips(5940, 2040, 1455, 255));
    hScroll1_ = bar(client_, "HScroll1", twips(7050, 2040, 1935, 255));
    text5_ = field(client_, "Text5", twips(9000, 2040, 495, 255));

    command10_ = pictureButton(client_, "Command10", twips(7125, 3390, 1185, 735),
                               themedIcon("help-about", QStyle::SP_MessageBoxInformation), "&About");
    command15_ = pictureButton(client_, "Command15", twips(8310, 3390, 1185, 735),
                               themedIcon("application-exit", QStyle::SP_DialogCloseButton), "E&xit");

    check1_ = checkBox(client_, "Check1", "Loop", twips(30, 3750, 855, 285), false);  // unchecked
    check3_ = checkBox(client_, "Check3", "AutoPlay", twips(960, 3750, 975, 285), true);
    check2_ = checkBox(client_, "Check2", "Show Playlist", twips(2010, 3750, 1305, 285), false);
    check4_ = checkBox(client_, "Check4", "Click to play", twips(3390, 3750, 1755, 285), true);

    buildPlaylistPanel();
}

void MainWindow::buildPlaylistPanel() {
    alldese_ = place(new QFrame(client_), "Alldese", twips(30, 4230, 9465, 1785));
    alldese_->setFrameShape(QFrame::NoFrame);

    auto* caption = new QLabel("Playlist:", alldese_);
    caption->setGeometry(twips(30, 30, 915, 255));

    list3_ = place(new QListView(alldese_), "List3", twips(0, 270, 5145, 1425));
    list3_->setModel(&playlist_);
    list3_->setUniformItemSizes(true);  // a full playlist scrolls without lag
    list3_->setSelectionMode(QAbstractItemView::SingleSelection);
    list3_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    command3_ = place(new QPushButton("Remove", alldese_), "Command3", twips(5220, 270, 795, 375));
    auto* frame1 = place(new QGroupBox("Priority", alldese_), "Frame1", twips(5220, 690, 795, 1005));
    QFont arrows = font();
    arrows.setPointSizeF(15.75);
    command4_ = place(new QPushButton(QString(QChar(0x2191)), frame1), "Command4", twips(180, 180, 435, 375));
    command5_ = place(new QPushButton(QString(QChar(0x2193)), frame1), "Command5", twips(180, 570, 435, 375));
    command4_->setFont(arrows);
    command5_->setFont(arrows);
    command4_->setToolTip("Move up");
    command5_->setToolTip("Move down");

    auto* frame2 = place(new QGroupBox("Playlist tools", alldese_), "Frame2", twips(6090, 270, 3195, 1125));
    command14_ = pictureButton(frame2, "Command14", twips(90, 210, 765, 825),
                               themedIcon("document-new", QStyle::SP_FileIcon), "New");
    command2_ = pictureButton(frame2, "Command2", twips(840, 210, 765, 825),
                              themedIcon("document-open", QStyle::SP_DialogOpenButton), "Load");
    command12_ = pictureButton(frame2, "Command12", twips(1590, 210, 765, 825),
                               themedIcon("document-save", QStyle::SP_DialogSaveButton), "Save");
    command13_ = pictureButton(frame2, "Command13", twips(2340, 210, 765, 825),
                               themedIcon("list-add", QStyle::SP_FileDialogNewFolder), "Add Files");
}

void MainWindow::setFocusOrder() {
    const QList<QWidget*> order = {mediaPlayer1_, hScroll2_,  hScroll3_,  hScroll4_,  text2_,     text3_,
                                   text4_,        check1_,    check2_,    check3_,    command9_,  command8_,
                                   command7_,     command6_,  command15_, check4_,    text5_,     hScroll1_,
                                   command10_,    command14_, command2_,  command12_, command13_, command5_,
                                   command4_,     command3_,  list3_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    mediaPlayer1_->setFocus();
}

}  // namespace tracktide
