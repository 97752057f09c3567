// What a person who does not use the mouse, or uses a screen reader, a dark
// palette or a large font, meets in the main window.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/icons.h"
#include "ui/main_window.h"
#include "ui/welcome_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// The FakePlayer's address is taken before Application takes ownership of it. The pointer is valid
// only while the returned program lives.
std::unique_ptr<Application> makeProgram(const QTemporaryDir& state, FakePlayer** player) {
    StateFiles files(state.path().toStdString() + "/");
    // Writing the marker makes this start a later run, not a first one.
    files.writeMarker();
    auto fake = std::make_unique<FakePlayer>();
    *player = fake.get();
    auto program = std::make_unique<Application>(std::move(fake), files);
    program->startUp();
    return program;
}

// Shows the window and waits until it has been painted on the screen.
void showAndWait(QWidget* window) {
    window->show();
    // These are EXPECTs, so a window that is never exposed is reported, but the test still goes
    // on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(test::settle());
}

QString spokenName(QWidget* widget) {
    // With no accessible interface the name is empty, so the name check fails.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The pixels of a grab that stand out from its background colour.
int standingOut(const QImage& image, const QColor& background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Lightness runs from 0 to 255. On the button colour 0x2a2a2a (lightness 42), a pixel
            // counts from lightness 143 up, so the light 0xee text colour (238) counts.
            if (std::abs(c.lightness() - background.lightness()) > 100) ++count;
        }
    return count;
}

// Where the window saves its pictures when asked to (tools/screenshot).
void keepPicture(QWidget* window, const char* name) {
    // Nothing is saved unless TRACKTIDE_PICTURES is set and not empty; the result of save() is not
    // checked.
    const QByteArray folder = qgetenv("TRACKTIDE_PICTURES");
    if (!folder.isEmpty()) window->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

}  // namespace

TEST(LookAndAccess, EveryControlHasANameThatSaysWhatItIs) {
    QTemporaryDir state;
    FakePlayer* player = nullptr;
    auto program = makeProgram(state, &player);
    MainWindow* window = &program->window();
    const std::pair<const char*, const char*> names[] = {
        {"playButton", "Play"},
        {"stopButton", "Stop"},
        {"nextButton", "Next Track"},
        {"previousButton", "Previous Track"},
        {"aboutButton", "About"},
        {"exitButton", "Exit"},
        {"progressBar", "Progress"},
        {"progressField", "Progress"},
        {"selectStartBar", "Select Start"},
        {"selectStartField", "Select Start"},
        {"selectEndBar", "Select End"},
        {"selectEndField", "Select End"},
        {"speedBar", "Speed"},
        {"speedField", "Speed"},
        {"playlistView", "Playlist"},
        {"videoArea", "Video"},
        {"loopBox", "Loop"},
        {"autoPlayBox", "AutoPlay"},
        {"showPlaylistBox", "Show Playlist"},
        {"clickToPlayBox", "Click to play"},
        {"removeButton", "Remove"},
        {"moveUpButton", "Move Up"},
        {"moveDownButton", "Move Down"},
        {"newButton", "New"},
        {"loadButton", "Load"},
        {"saveButton", "Save"},
        {"addFilesButton", "Add Files"},
    };
    for (const auto& [object, name] : names) {
        auto* widget = window->findChild<QWidget*>(object);
        // A missing control stops the test here, with its object name in the message.
        ASSERT_NE(widget, nullptr) << object;
        EXPECT_EQ(spokenName(widget), name) << object;
    }
    // Each row's caption is its field's buddy.
    for (const char* field : {"progressField", "selectStartField", "selectEndField", "speedField"}) {
        auto* edit = window->findChild<QLineEdit*>(field);
        bool found = false;
        for (auto* label : window->findChildren<QLabel*>())
            if (label->buddy() == edit) found = label->text() == edit->accessibleName();
        EXPECT_TRUE(found) << field;
    }
}

TEST(LookAndAccess, TransportAndToolGlyphsReadOnADarkPalette) {
    QTemporaryDir state;
    FakePlayer* player = nullptr;
    auto program = makeProgram(state, &player);
    MainWindow* window = &program->window();
    // Background roles are set dark and text roles light; set on the window, the palette reaches
    // its child widgets.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Button, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    window->setPalette(dark);
    window->findChild<QCheckBox*>("showPlaylistBox")->setChecked(true);
    showAndWait(window);
    for (const char* name : {"playButton", "stopButton", "previousButton", "nextButton", "exitButton"}) {
        auto* button = window->findChild<QToolButton*>(name);
        const QImage shown = button->grab().toImage();
        // A glyph drawn close to the button colour yields few pixels that stand out, so 40 or
        // fewer fails.
        EXPECT_GT(standingOut(shown, dark.color(QPalette::Button)), 40) << name << ": its glyph vanishes";
    }
    keepPicture(window, "dark-palette.png");
}

TEST(LookAndAccess, ALargeDesktopFontClipsNoCaption) {
    // The application font is raised before the program is made, so every widget is built with it.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(12);
    QApplication::setFont(large);
    QTemporaryDir state;
    FakePlayer* player = nullptr;
    auto program = makeProgram(state, &player);
    MainWindow* window = &program->window();
    window->findChild<QCheckBox*>("showPlaylistBox")->setChecked(true);
    showAndWait(window);
    // extra allows for what the text shares its width with: 20 pixels for a checkbox's mark, 8 for
    // a group box's frame and 4 for a button.
    const auto fits = [](QWidget* w, const QString& text, int extra) {
        const int needed = w->fontMetrics().horizontalAdvance(QString(text).remove('&')) + extra;
        EXPECT_LE(needed, w->width()) << w->objectName().toStdString() << " \"" << text.toStdString() << '"';
    };
    for (auto* label : window->findChildren<QLabel*>()) fits(label, label->text(), 0);
    for (auto* box : window->findChildren<QCheckBox*>()) fits(box, box->text(), 20);
    for (auto* frame : window->findChildren<QGroupBox*>()) fits(frame, frame->title(), 8);
    // Checkboxes are QAbstractButtons too; they are skipped here because they were already checked
    // with their own allowance.
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && !qobject_cast<QCheckBox*>(button)) fits(button, button->text(), 4);
    keepPicture(window, "large-font.png");
    // The program goes first, so its widgets are gone before the old font is put back.
    program.reset();
    QApplication::setFont(before);
}

TEST(LookAndAccess, WelcomeWindowClosesOnEnterAndEscape) {
    // Each key gets a fresh window. Return and Enter are different keys: the main one and the
    // keypad one.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        auto* welcome = new WelcomeWindow();
        showAndWait(welcome);
        auto* help = welcome->findChild<QPushButton*>("helpButton");
        // Either Help has focus, or no widget has focus at all; in that case the key is sent to
        // the window itself.
        ASSERT_TRUE(help->hasFocus() || QApplication::focusWidget() == nullptr) << "Help has focus first";
        // The QPointer turns null if the window deletes itself on closing, so both a deleted and a
        // hidden window count as closed.
        QPointer<WelcomeWindow> alive(welcome);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : welcome, key);
        test::waitUntil([&] { return alive.isNull() || !alive->isVisible(); }, 2000);
        EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << key;
        // Deleting a null pointer does nothing, so this covers both outcomes.
        delete alive.data();
    }
}

TEST(LookAndAccess, ToolIconsComeFromTheDesktopThemeElseFromTheStyle) {
    // The theme is the whole program's: put back even when a check stops the test.
    const auto restore = qScopeGuard([theme = QIcon::themeName(), paths = QIcon::themeSearchPaths()] {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
    });
    QTemporaryDir icons;
    // A theme, and hicolor as a bare window manager leaves it, both holding
    // a red "document-open".
    for (const QString& theme : QStringList{"fixture", "hicolor"}) {
        // Each theme gets a minimal index.theme with one fixed 16-pixel directory and a solid red
        // 16x16 document-open.png.
        QDir(icons.path()).mkpath(theme + "/16x16/actions");
        QFile index(icons.filePath(theme + "/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=" + theme.toUtf8() +
                    "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(icons.filePath(theme + "/16x16/actions/document-open.png")));
    }
    QIcon::setThemeSearchPaths({icons.path()});
    // The centre pixel of a 16x16 pixmap tells the icons apart: red means the theme's icon.
    const auto centreOf = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); };
    const QColor styleCentre =
        centreOf(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton));
    const struct {
        const char* theme;
        bool themed;
    } cases[] = {{"fixture", true}, {"hicolor", false}, {"", false}};
    for (const auto& c : cases) {
        QIcon::setThemeName(QString::fromLatin1(c.theme));
        const QIcon icon = themedIcon("document-open", QStyle::SP_DialogOpenButton);
        ASSERT_FALSE(icon.isNull()) << c.theme;
        EXPECT_EQ(centreOf(icon), c.themed ? QColor(Qt::red) : styleCentre) << c.theme;
    }
    // A theme without the icon gives the style's.
    QIcon::setThemeName(QStringLiteral("fixture"));
    // The fixture theme has no document-save, so the style's icon is used.
    EXPECT_EQ(centreOf(themedIcon("document-save", QStyle::SP_DialogOpenButton)), styleCentre);
}
