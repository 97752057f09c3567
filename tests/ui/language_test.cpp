// The program speaks English, German, French and Spanish: every text it
// shows goes through its translations, Options > Language switches every
// open window at once and is kept, and the desktop's language is the default.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/help.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/welcome_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// Where a text shows ("mainWindow/QMenuBar#0/QMenu#2 title") and what it reads.
using Texts = std::map<QString, QString>;

// A name for `widget` that stays the same whatever the language: its object
// name, else its class and its place among its parent's children of that class.
QString placeOf(const QWidget* widget) {
    // The object name comes first because it stays the same whatever the language, while a name
    // built from visible text would change with it.
    QString step = widget->objectName();
    if (step.isEmpty()) {
        // The index counts only earlier siblings of exactly the same class. For example, a menu
        // bar's third QMenu child becomes "QMenu#2".
        int index = 0;
        if (const QObject* parent = widget->parent())
            for (const QObject* sibling : parent->children()) {
                if (sibling == widget) break;
                if (sibling->metaObject() == widget->metaObject()) ++index;
            }
        // Widgets of the same class under one parent get different numbers, so each place stays
        // unique.
        step = QString::fromLatin1(widget->metaObject()->className()) + '#' + QString::number(index);
    }
    // The recursion climbs parentWidget() up to the window and joins the steps with '/', so equal
    // steps under different parents stay apart.
    return widget->parentWidget() ? placeOf(widget->parentWidget()) + '/' + step : step;
}

void note(Texts& texts, const QString& where, const QString& text) {
    // Empty texts are not noted. A place that has text in English but is missing later therefore
    // means its text became empty or its widget went away.
    if (!text.isEmpty()) texts[where] = text;
}

// Every caption, title, menu item, tooltip and spoken name of every window.
// What a user types or picks (fields, lists, patterns) is data, not text.
Texts shownTexts() {
    Texts texts;
    QList<QWidget*> widgets;
    // Each window is listed together with all its descendant widgets. A widget reached twice
    // writes the same key again, so the map keeps one entry.
    for (QWidget* top : QApplication::topLevelWidgets()) widgets << top << top->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QString where = placeOf(widget);
        note(texts, where + " tooltip", widget->toolTip());
        note(texts, where + " spoken name", widget->accessibleName());
        // Menus are left out of the title check. Menu names are read instead as items of the bar
        // or menu that holds them, below.
        if (widget->isWindow() && !qobject_cast<QMenu*>(widget)) note(texts, where + " title", widget->windowTitle());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) note(texts, where + " text", button->text());
        if (auto* label = qobject_cast<QLabel*>(widget)) note(texts, where + " text", label->text());
        if (auto* box = qobject_cast<QGroupBox*>(widget)) note(texts, where + " title", box->title());
        // Separators take no number, so keys run "item 0", "item 1" and so on over the items that
        // carry text.
        if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) {
            int index = 0;
            for (QAction* item : widget->actions())
                if (!item->isSeparator()) note(texts, where + " item " + QString::number(index++), item->text());
        }
    }
    return texts;
}

// The same word in English and in the language, by right: the program's and
// the languages' own names, arrows, and words both languages share.
bool sameByRight(const QString& language, const QString& english) {
    static const std::set<QString> everywhere = {"Tracktide", "OK",       "&OK",       QString(QChar(0x2191)),
                                                 QString(QChar(0x2193)), "&English", "&Deutsch", "&Français",
                                                 "E&spañol", "&ReplayGain"};
    static const std::map<QString, std::set<QString>> shared = {
        {"de", {"Video", "&Video", "&Normal"}},
        {"fr", {"&Options", "&Volume", "&Album", "&Notifications"}},
        {"es", {"&Normal"}}};
    // shared.at() throws for a language the map lacks; the tests pass only "de", "fr" and "es".
    return everywhere.contains(english) || shared.at(language).contains(english);
}

class LanguageTest : public ::testing::Test {
protected:
    // Each start writes the marker in the same state folder. A second start() in one test
    // therefore reads what the first one saved in settings.ini.
    std::unique_ptr<Application> start() {
        StateFiles files(state.path().toStdString() + "/");
        files.writeMarker();
        auto program = std::make_unique<Application>(std::make_unique<FakePlayer>(), files);
        program->startUp();
        return program;
    }

    // Every window a user can open, open at once.
    static void openEveryWindow(Application& program) {
        // The playlist gets one entry before the commands run, so the windows they open have
        // something to show.
        program.show();
        program.playlist().append("one.ogg", "/music/");
        for (Command command : {Command::AddFiles, Command::Load, Command::Save, Command::JumpToEntry})
            program.commands().run(command);
        (new WelcomeWindow(&program.window()))->show();
        // The welcome window is parented to the main window, while the help window comes from
        // showHelpWindow.
        showHelpWindow();
    }

    static void closeEveryWindow() {
        // Only windows named helpWindow are deleted, whether or not they are visible.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "helpWindow") delete top;
    }

    // The first action of the menu bar is the File menu, whose text follows the language: "&File",
    // "&Datei", "&Fichier", "&Archivo".
    static QString fileMenuTitle(Application& program) { return program.window().menuBar()->actions().first()->text(); }

    QTemporaryDir state;
};

}  // namespace

TEST(DesktopLanguage, IsReadAsGettextReadsIt) {
    struct Case {
        std::map<std::string, QByteArray> environment;
        QString language;
    };
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "fr_CA@euro"}}, "fr"},
        {{{"LANG", "pt_BR.UTF-8"}}, "en"},                                        // no translation: English
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "es"},        // LC_MESSAGES before LANG
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "fr"},      // LC_ALL before both
        {{{"LANGUAGE", "de"}, {"LC_ALL", "fr_FR.UTF-8"}}, "de"},                  // LANGUAGE first of all
        {{{"LANGUAGE", "pt_BR:es_MX:de"}, {"LANG", "fr_FR.UTF-8"}}, "es"},        // its first one we speak
        {{{"LANGUAGE", "pt_BR"}, {"LANG", "fr_FR.UTF-8"}}, "en"},                 // none: the original English
        {{{"LANGUAGE", "en_GB:de"}}, "en"},
        {{{"LANGUAGE", ""}, {"LANG", "es_ES.UTF-8"}}, "es"},                      // empty counts as unset
    };
    for (const Case& c : cases) {
        // read hands desktopLanguage the case's environment instead of the process's, so no real
        // variable is touched. A name the case lacks gives an empty array, just like an empty
        // value.
        const auto read = [&c](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? QByteArray() : found->second;
        };
        QStringList shown;
        // The failure message lists the case as NAME=value pairs in the map's sorted order.
        for (const auto& [name, value] : c.environment) shown << QString::fromStdString(name) + "=" + value;
        EXPECT_EQ(desktopLanguage(read), c.language) << shown.join(' ').toStdString();
    }
}

TEST_F(LanguageTest, EveryShownTextDiffersFromTheEnglishInEachLanguage) {
    auto program = start();
    openEveryWindow(*program);
    // The English texts are taken once. Each language is then compared against English, not
    // against the language before it.
    const Texts english = shownTexts();
    // This confirms the program started in English; otherwise the comparison would mean nothing.
    ASSERT_EQ(fileMenuTitle(*program), "&File");
    // More than 100 texts guards against a walk that finds almost nothing, which would let the
    // test pass trivially.
    ASSERT_GT(english.size(), 100u) << "the texts of every window were found";
    for (const char* language : {"de", "fr", "es"}) {
        // use() switches the running program with no restart, so the same open windows are read
        // again.
        ASSERT_TRUE(program->translations().use(language)) << language;
        const Texts translated = shownTexts();
        for (const auto& [where, text] : english) {
            const auto found = translated.find(where);
            // A place with English text must still have text in each language.
            ASSERT_NE(found, translated.end()) << where.toStdString() << " lost its text in " << language;
            if (sameByRight(language, text)) continue;
            EXPECT_NE(found->second.toStdString(), text.toStdString()) << where.toStdString() << " reads \"" << text.toStdString()
                                           << "\" untranslated in " << language;
        }
    }
    closeEveryWindow();
}

// Whether each caption (laid out at a fixed size) fits its box, and how it reads.
struct Caption {
    bool fits;
    QString shown;  // the text, the width it asks for and the width it has
};
std::map<QString, Caption> captions() {
    std::map<QString, Caption> out;
    QList<QWidget*> widgets;
    for (QWidget* top : QApplication::topLevelWidgets()) widgets << top->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        const auto* label = qobject_cast<QLabel*>(widget);
        const QString text = button ? button->text() : label ? label->text() : QString();
        if (text.isEmpty()) continue;
        // What the text needs against what its box leaves it: a wrapped label's
        // height, else the width of the text itself against the width inside
        // the box's frame, margins and check mark.
        const bool wraps = label && label->wordWrap();
        // The '&' is removed because a mnemonic marker is not drawn.
        int wanted = widget->fontMetrics().horizontalAdvance(QString(text).remove('&'));
        int room = widget->contentsRect().width();
        if (wraps) {
            // A wrapped label is judged by height instead: the height its text needs at its
            // present width against the height it has.
            wanted = label->heightForWidth(label->width());
            room = widget->height();
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(box);
            // For a checkbox the room is the style's contents rectangle, which excludes the check
            // mark.
            room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
        } else if (button) {
            // A push button loses its margin once, because 2 * m / 2 is m. For example, a 79-pixel
            // button with a margin of 6 leaves 79 - 6 = 73.
            room = widget->width() - 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget) / 2;
        }
        // Keys come from placeOf, so the English and the translated entries pair up.
        out[placeOf(widget)] = {wanted <= room, QStringLiteral("\"%1\" asks for %2 of %3").arg(text).arg(wanted).arg(room)};
    }
    return out;
}

TEST_F(LanguageTest, EveryCaptionThatFitsInEnglishFitsInEachLanguage) {
    auto program = start();
    openEveryWindow(*program);
    const std::map<QString, Caption> english = captions();
    // More than 12 fitting captions shows that the windows' captions were found at all.
    ASSERT_GT(std::count_if(english.begin(), english.end(), [](const auto& c) { return c.second.fits; }), 12)
        << "the captions of every window were found";
    for (const char* language : {"de", "fr", "es"}) {
        ASSERT_TRUE(program->translations().use(language));
        const std::map<QString, Caption> translated = captions();
        // Only captions that fit in English must fit after translation; one already cut in English
        // is not held to it. at() throws if a place is gone.
        for (const auto& [where, caption] : english)
            if (caption.fits)
                EXPECT_TRUE(translated.at(where).fits) << where.toStdString() << " is cut short in " << language
                                                       << ": " << translated.at(where).shown.toStdString();
    }
    closeEveryWindow();
}

TEST_F(LanguageTest, TheMenuSwitchesEveryOpenWindowAtOnceAndTheChoiceIsKept) {
    {
        auto program = start();
        openEveryWindow(*program);
        const Texts english = shownTexts();
        // The Language menu lists each language by its own name, the current one checked.
        QStringList names;
        for (Command command : {Command::English, Command::German, Command::French, Command::Spanish})
            names << program->commands().action(command)->text();
        EXPECT_EQ(names, (QStringList{"&English", "&Deutsch", "&Français", "E&spañol"}));
        EXPECT_TRUE(program->commands().action(Command::English)->isChecked());

        program->commands().action(Command::German)->trigger();
        EXPECT_EQ(fileMenuTitle(*program), "&Datei");
        EXPECT_TRUE(program->commands().action(Command::German)->isChecked());
        EXPECT_FALSE(program->commands().action(Command::English)->isChecked());
        EXPECT_EQ(program->commands().action(Command::German)->text(), "&Deutsch") << "a name of its own";
        const Texts german = shownTexts();
        int changed = 0;
        // german.at() throws if a place vanished. changed counts the places whose text differs
        // from English.
        for (const auto& [where, text] : english) changed += german.at(where) != text;
        EXPECT_GT(changed, 100) << "the open windows follow at once";

        // And back: every text reads as before.
        program->commands().action(Command::English)->trigger();
        // The whole map must be equal, so no text stays in German after switching back.
        EXPECT_EQ(shownTexts(), english);
        // Spanish is chosen last, so the setting kept below must read "es" and the next start must
        // speak it.
        program->commands().action(Command::Spanish)->trigger();
        closeEveryWindow();
    }
    QFile settings(state.filePath("settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The settings file is expected to use CRLF line ends, as in "language=es\r\n".
    EXPECT_TRUE(settings.readAll().contains("language=es\r\n"));
    auto next = start();
    EXPECT_EQ(fileMenuTitle(*next), "&Archivo") << "the next start speaks the language chosen";
    EXPECT_TRUE(next->commands().action(Command::Spanish)->isChecked());
}

TEST_F(LanguageTest, TheDesktopsLanguageIsTheDefaultWhereWeSpeakIt) {
    // LANGUAGE is saved and put back because the program reads it from the process environment at
    // start.
    const QByteArray before = qgetenv("LANGUAGE");
    // fr_FR is a language the program speaks, so its File menu reads "&Fichier". pt_BR is not, so
    // the menu stays "&File".
    for (const auto& [desktop, title] : std::map<QByteArray, QString>{{"fr_FR", "&Fichier"}, {"pt_BR", "&File"}}) {
        qputenv("LANGUAGE", desktop);
        auto program = start();
        EXPECT_EQ(fileMenuTitle(*program), title) << desktop.toStdString();
        // Taking the desktop's language writes no settings.ini.
        EXPECT_FALSE(QFile::exists(state.filePath("settings.ini"))) << "nothing chosen, nothing kept";
    }
    qputenv("LANGUAGE", before);
}

TEST_F(LanguageTest, QtsOwnButtonsFollowTheLanguage) {
    auto program = start();
    program->show();
    program->commands().action(Command::German)->trigger();
    // New asks before clearing, and its question box carries Qt's own Yes and No buttons.
    program->commands().run(Command::New);
    QMessageBox* question = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] { return (question = program->window().findChild<QMessageBox*>()) != nullptr; }, 5000));
    EXPECT_EQ(question->text(), "Sind Sie sicher? Damit werden alle Titel aus der Wiedergabeliste entfernt!");
    // The '&' is removed so that only the word is compared, wherever a translation puts its
    // mnemonic.
    EXPECT_EQ(question->button(QMessageBox::Yes)->text().remove('&'), "Ja");
    EXPECT_EQ(question->button(QMessageBox::No)->text().remove('&'), "Nein");
    // reject() closes the question without clearing.
    question->reject();
}

TEST(HelpPage, TheTranslatedPageShowsWhereItExistsElseTheEnglishOne) {
    QTemporaryDir installed, built;
    const auto write = [](const QTemporaryDir& dir, const QString& name) {
        QFile page(dir.filePath(name));
        page.open(QIODevice::WriteOnly);
        page.write("<html></html>");
    };
    write(installed, "tracktide-help.html");
    write(built, "tracktide-help.html");
    write(built, "tracktide-help.de.html");
    // Folders are searched in the order listed: the installed one, then the built one.
    const QStringList folders{installed.path(), built.path()};
    // The German page exists only in the built folder, so it is found in the second folder.
    EXPECT_EQ(helpPageIn(folders, "de"), QFileInfo(built.filePath("tracktide-help.de.html")).canonicalFilePath());
    // No French page exists anywhere, so the English page from the first folder wins, even though
    // the built folder also has one.
    EXPECT_EQ(helpPageIn(folders, "fr"), QFileInfo(installed.filePath("tracktide-help.html")).canonicalFilePath());
    EXPECT_EQ(helpPageIn(folders, "en"), QFileInfo(installed.filePath("tracktide-help.html")).canonicalFilePath());
    // A folder that does not exist gives an empty string. canonicalFilePath() resolves links, so
    // paths under the temporary folder compare equal.
    EXPECT_EQ(helpPageIn({QDir::tempPath() + "/tracktide-no-such-folder"}, "de"), QString());
}

TEST(Translations, EachLanguageLoadsAndAnUnknownOneChangesNothing) {
    Translations translations;
    for (const Language& language : languages()) {
        EXPECT_TRUE(translations.use(language.code)) << language.code;
        EXPECT_EQ(translations.current(), language.code);
    }
    EXPECT_FALSE(translations.use("pt"));
    EXPECT_FALSE(translations.use(""));
    // A refused use() keeps the current language, which is "es" after the loop.
    EXPECT_EQ(translations.current(), "es");
    // The translator now installed answers QCoreApplication::translate with the Spanish text.
    EXPECT_EQ(QCoreApplication::translate("MenuBar", "&File"), "&Archivo");
}
