// Where every control of the main window sits. Positions and sizes come in
// twips, 15 to a pixel.
#include "ui/main_window.h"

#include "ui/control_helpers.h"
#include "ui/follow_language.h"
#include "ui/icons.h"
#include "ui/playlist_panel.h"
#include "ui/twips.h"
#include "ui/video_widget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

namespace tracktide {

namespace {

// Captions use a 9.75-point narrow font, aligned top-left; their text is set later by nameRow
// inside the language callback.
QLabel* rowLabel(QWidget* parent, QRect where) {
    auto* label = new QLabel(parent);
    label->setGeometry(where);
    label->setFont(narrowFont(label, 9.75));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The row's caption is the buddy of its field; the bar and the field are
// named after the row for a screen reader.
void nameRow(QLabel* label, const QString& caption, QScrollBar* bar, QLineEdit* field) {
    label->setText(caption);
    label->setBuddy(field);
    // This runs again on each language change, so screen readers get the translated caption.
    bar->setAccessibleName(label->text());
    field->setAccessibleName(label->text());
}

// Ranges, steps and start values come from the position model.
QScrollBar* bar(QWidget* parent, const char* name, QRect where) {
    auto* scroll = place(new QScrollBar(Qt::Horizontal, parent), name, where);
    // StrongFocus lets the bar take focus by Tab as well as by click, which puts it into the chain
    // built by setFocusOrder.
    scroll->setFocusPolicy(Qt::StrongFocus);
    return scroll;
}

QLineEdit* field(QWidget* parent, const char* name, QRect where) {
    auto* edit = place(new QLineEdit(parent), name, where);
    // Without margins, a value fits in the 495-twip (33 pixel) field.
    edit->setTextMargins(0, 0, 0, 0);
    edit->setFont(narrowFont(edit, 8));
    return edit;
}

QCheckBox* checkBox(QWidget* parent, const char* name, QRect where, bool checked) {
    auto* box = place(new QCheckBox(parent), name, where);
    box->setFont(narrowFont(box, 8.25));
    box->setChecked(checked);
    return box;
}

}  // namespace

// Every control gets a fixed twips geometry. refreshGlyphs, applyLayout and setFocusOrder use the
// pointers set here, so the constructor calls this before any of them.
void MainWindow::buildControls() {
    client_ = new QWidget(this);
    client_->setObjectName("client");
    setCentralWidget(client_);

    // 15, 60, 5835, 3675 twips are 1, 4, 389 and 245 pixels.
    videoArea_ = place(new VideoWidget(client_), "videoArea", twips(15, 60, 5835, 3675));

    // An x of -30 twips puts the rule's left end 2 pixels outside the client area.
    auto* menuRule = place(new QFrame(client_), "menuRule", twips(-30, 0, 9735, 30));
    menuRule->setFrameShape(QFrame::HLine);
    menuRule->setFrameShadow(QFrame::Sunken);

    auto* controlsFrame = frame(client_, {}, "controlsFrame", twips(5940, 60, 2355, 855));
    // The four transport buttons sit 540 twips apart. The icon is left empty here because
    // refreshGlyphs sets it; the names come from the language callback.
    playButton_ = pictureButton(controlsFrame, "playButton", twips(90, 210, 555, 555), {});
    stopButton_ = pictureButton(controlsFrame, "stopButton", twips(630, 210, 555, 555), {});
    previousButton_ = pictureButton(controlsFrame, "previousButton", twips(1170, 210, 555, 555), {});
    nextButton_ = pictureButton(controlsFrame, "nextButton", twips(1710, 210, 555, 555), {});

    QLabel* progressLabel = rowLabel(client_, twips(5940, 960, 1215, 375));
    progressBar_ = bar(client_, "progressBar", twips(7050, 960, 1935, 255));
    progressField_ = field(client_, "progressField", twips(9000, 960, 495, 255));
    QLabel* startLabel = rowLabel(client_, twips(5940, 1320, 1695, 255));
    // This bar sits at y 1305, while its label and field sit at 1320, one pixel lower.
    selectStartBar_ = bar(client_, "selectStartBar", twips(7050, 1305, 1935, 255));
    selectStartField_ = field(client_, "selectStartField", twips(9000, 1320, 495, 255));
    QLabel* endLabel = rowLabel(client_, twips(5940, 1680, 1455, 255));
    selectEndBar_ = bar(client_, "selectEndBar", twips(7050, 1680, 1935, 255));
    selectEndField_ = field(client_, "selectEndField", twips(9000, 1680, 495, 255));
    QLabel* speedLabel = rowLabel(client_, twips(5940, 2040, 1455, 255));
    speedBar_ = bar(client_, "speedBar", twips(7050, 2040, 1935, 255));
    speedField_ = field(client_, "speedField", twips(9000, 2040, 495, 255));

    // A caption here makes a button with a caption under its picture; the
    // words come from the language below.
    aboutButton_ = pictureButton(client_, "aboutButton", twips(7125, 3390, 1185, 735),
                                 themedIcon("help-about", QStyle::SP_MessageBoxInformation), "&About");
    exitButton_ = pictureButton(client_, "exitButton", twips(8310, 3390, 1185, 735), {}, "E&xit");
    // Needs the four transport buttons and the exit button to exist already; changeEvent calls it
    // again on each palette change.
    refreshGlyphs();

    loopBox_ = checkBox(client_, "loopBox", twips(30, 3750, 855, 285), false);  // unchecked
    // AutoPlay and Click to play start checked, and bindModes later pushes these states into the
    // playback modes.
    autoPlayBox_ = checkBox(client_, "autoPlayBox", twips(960, 3750, 975, 285), true);
    // Show Playlist starts unchecked, so the constructor's applyLayout gives the compact height.
    showPlaylistBox_ = checkBox(client_, "showPlaylistBox", twips(2010, 3750, 1305, 285), false);
    clickToPlayBox_ = checkBox(client_, "clickToPlayBox", twips(3390, 3750, 1755, 285), true);

    // The callback captures the local labels and frame as pointers. They stay valid because they
    // are children of client_, and the callback runs again on each language change.
    followLanguage(this, [=, this] {
        videoArea_->setAccessibleName(tr("Video"));
        controlsFrame->setTitle(tr("Controls"));
        const std::pair<QToolButton*, QString> transport[] = {{playButton_, tr("Play")},
                                                              {stopButton_, tr("Stop")},
                                                              {previousButton_, tr("Previous Track")},
                                                              {nextButton_, tr("Next Track")}};
        for (const auto& [button, name] : transport) {
            // The name goes both to setButtonCaption and to the tooltip.
            setButtonCaption(button, {}, name);
            button->setToolTip(name);
        }
        nameRow(progressLabel, tr("Progress"), progressBar_, progressField_);
        nameRow(startLabel, tr("Select Start"), selectStartBar_, selectStartField_);
        nameRow(endLabel, tr("Select End"), selectEndBar_, selectEndField_);
        nameRow(speedLabel, tr("Speed"), speedBar_, speedField_);
        // The & marks the letter used with Alt.
        setButtonCaption(aboutButton_, tr("&About"));
        setButtonCaption(exitButton_, tr("E&xit"));
        loopBox_->setText(tr("Loop"));
        autoPlayBox_->setText(tr("AutoPlay"));
        showPlaylistBox_->setText(tr("Show Playlist"));
        clickToPlayBox_->setText(tr("Click to play"));
    });

    // The playlist panel goes below the check boxes, shown with Show Playlist.
    playlistPanel_->setParent(client_);
    // Placed at y 4230 twips; applyLayout then moves it to 4200 and shows or hides it.
    place(playlistPanel_, "playlistPanel", twips(30, 4230, 9465, 1785));
}

void MainWindow::refreshGlyphs() {
    // Drawn from the palette, and again whenever it changes.
    const QPalette& colours = palette();
    playButton_->setIcon(glyphIcon(Glyph::Play, colours));
    stopButton_->setIcon(glyphIcon(Glyph::Stop, colours));
    previousButton_->setIcon(glyphIcon(Glyph::Previous, colours));
    nextButton_->setIcon(glyphIcon(Glyph::Next, colours));
    // The theme's exit icon is preferred; the palette glyph is drawn only when the theme has none.
    const QIcon exit = QIcon::fromTheme("application-exit");
    exitButton_->setIcon(exit.isNull() ? glyphIcon(Glyph::Exit, colours) : exit);
}

void MainWindow::setFocusOrder() {
    const QList<QWidget*> order =
        QList<QWidget*>{videoArea_,    progressBar_,    selectStartBar_,  selectEndBar_, progressField_,
                        selectStartField_, selectEndField_, loopBox_,     showPlaylistBox_, autoPlayBox_,
                        previousButton_, nextButton_,    stopButton_,      playButton_,   exitButton_,
                        clickToPlayBox_, speedField_,    speedBar_,        aboutButton_} +
        playlistPanel_->focusOrder();
    // Links each widget to the next, so n widgets make n-1 links, ending with the playlist panel's
    // own order.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // The picture holds focus when the window first opens.
    videoArea_->setFocus();
}

}  // namespace tracktide
