/*
 * Adds Subtitles and Audio Track submenus to the picture menu and refills both whenever the
 * player's tracks or the language change. Each fill clears the menu, takes one copy of the
 * player's tracks and puts the choices in a new exclusive action group. The player's current
 * choice is checked, and picking an item sends its index back to the player. Subtitle streams and
 * subtitle files share one running number, and unreadable files appear disabled. Opening a
 * subtitle file uses a dialog that only applies the chosen file if the same media is still loaded.
 */
#include "ui/track_menus.h"

#include "ui/follow_language.h"

#include "playback/player.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace tracktide {

namespace {

// The context of these menus' texts for translators.
struct TrackMenus {
    // Gives the tr() calls in these free functions the translation context TrackMenus.
    Q_DECLARE_TR_FUNCTIONS(TrackMenus)
};

// "English - Commentary", or what the file names of it, or "Track N".
QString describe(const TrackLabel& label, int number) {
    // A language code QLocale knows, such as "en", becomes its name "English"; one it does not
    // know maps to C and is shown unchanged.
    QString language = label.language;
    if (!language.isEmpty()) {
        const QLocale locale(language);
        if (locale.language() != QLocale::C) language = QLocale::languageToString(locale.language());
    }
    QStringList parts;
    for (const QString& part : {language, label.title})
        if (!part.isEmpty()) parts << part;
    // For example, language "fr" with an empty title gives "French"; with both empty and number 3,
    // the text is "Track 3".
    const QString text = parts.isEmpty() ? TrackMenus::tr("Track %1").arg(number) : parts.join(" - ");
    // Doubling each & keeps it literal; a single one would mark the next letter as the item's
    // mnemonic.
    return QString(text).replace('&', "&&");
}

// The item's underlined number: 1 to 9, then none.
QString numbered(int number, const QString& text) {
    // Only one character can be a mnemonic, so from 10 on the number is plain text: 3 gives "&3
    // English", 12 gives "12 English".
    return number <= 9 ? QString("&%1 %2").arg(number).arg(text) : QString("%1 %2").arg(number).arg(text);
}

QAction* addChoice(QMenu& menu, QActionGroup& group, const QString& text, bool checked) {
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    // QActionGroup is exclusive by default, so checking one choice unchecks the others.
    group.addAction(action);
    return action;
}

void openSubtitles(QWidget* parent, Player& player) {
    const std::string media = player.tracks().media;
    // The dialog opens in the folder of the media, whose path is decoded with Qt's file-name
    // encoding.
    const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(media))).absolutePath();
    auto* window = new QFileDialog(parent, TrackMenus::tr("Open Subtitles"), folder,
                                   TrackMenus::tr("Subtitles (*.srt *.ass *.ssa *.vtt *.sub *.SRT *.ASS *.SSA *.VTT *.SUB);;"
                                      "All Files (*)"));
    // The dialog frees itself once closed, so each opening makes a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFileMode(QFileDialog::ExistingFile);
    window->setOption(QFileDialog::DontUseNativeDialog);
    // The file is for the media loaded when the window opened, not another
    // one that started meanwhile.
    QObject::connect(window, &QFileDialog::fileSelected, &player, [&player, media](const QString& path) {
        if (player.tracks().media == media) player.addSubtitleFile(QFile::encodeName(path).toStdString());
    });
    // open() returns at once; the chosen path arrives later through fileSelected.
    window->open();
}

void fillSubtitles(QMenu& menu, Player& player) {
    menu.clear();
    // Works on one copy so that all items describe the same state of the player.
    const MediaTracks tracks = player.tracks();
    auto* group = new QActionGroup(&menu);
    const SubtitleChoice choice = tracks.subtitles;
    QObject::connect(addChoice(menu, *group, TrackMenus::tr("&Off"), choice.source == SubtitleChoice::Off),
                     &QAction::triggered, &player, [&player] { player.setSubtitles({}); });
    // The number runs on across streams and files while i restarts: with two streams, the first
    // file is item 3 but file index 0.
    int number = 1;
    for (int i = 0; i < static_cast<int>(tracks.subtitleStreams.size()); ++i, ++number) {
        // The fallback "Track N" counts within the streams only.
        const QString text = numbered(number, describe(tracks.subtitleStreams[size_t(i)], i + 1));
        QObject::connect(addChoice(menu, *group, text, choice == SubtitleChoice{SubtitleChoice::Stream, i}),
                         &QAction::triggered, &player,
                         [&player, i] { player.setSubtitles({SubtitleChoice::Stream, i}); });
    }
    for (int i = 0; i < static_cast<int>(tracks.subtitleFiles.size()); ++i, ++number) {
        const SubtitleFile& file = tracks.subtitleFiles[size_t(i)];
        const QString name =
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(file.path))).fileName().replace('&', "&&");
        // An unreadable file keeps its number but is disabled, is left out of the group and shows
        // its reason as a tooltip.
        if (!file.readable()) {
            QAction* action = menu.addAction(numbered(number, TrackMenus::tr("%1 (unreadable)").arg(name)));
            action->setEnabled(false);
            action->setToolTip(QString::fromStdString(file.reason));
            continue;
        }
        QObject::connect(addChoice(menu, *group, numbered(number, name),
                                   choice == SubtitleChoice{SubtitleChoice::File, i}),
                         &QAction::triggered, &player, [&player, i] { player.setSubtitles({SubtitleChoice::File, i}); });
    }
    menu.addSeparator();
    QAction* open = menu.addAction(TrackMenus::tr("Open &Subtitles..."));
    // Disabled while no media is loaded.
    open->setEnabled(!tracks.media.empty());
    // The dialog's parent is the top-level window holding the menu, or none if the menu has no
    // parent.
    QWidget* parent = menu.parentWidget() ? menu.parentWidget()->window() : nullptr;
    QObject::connect(open, &QAction::triggered, &player, [parent, &player] { openSubtitles(parent, player); });
}

void fillAudio(QMenu& menu, Player& player) {
    menu.clear();
    const MediaTracks tracks = player.tracks();
    // Without audio tracks, one disabled note takes the place of the list.
    if (tracks.audio.empty()) {
        menu.addAction(TrackMenus::tr("&No Audio Tracks"))->setEnabled(false);
        return;
    }
    auto* group = new QActionGroup(&menu);
    for (int i = 0; i < static_cast<int>(tracks.audio.size()); ++i)
        QObject::connect(addChoice(menu, *group, numbered(i + 1, describe(tracks.audio[size_t(i)], i + 1)),
                                   tracks.audioIndex == i),
                         &QAction::triggered, &player, [&player, i] { player.setAudioTrack(i); });
}

}  // namespace

void addTrackMenus(QMenu& video, Player& player) {
    // Submenus, not more menus on the bar: the window's fixed width holds six.
    video.addSeparator();
    // Titles start empty; the language callback sets them.
    QMenu* subtitles = video.addMenu(QString());
    QMenu* audio = video.addMenu(QString());
    const auto refill = [subtitles, audio, &player] {
        fillSubtitles(*subtitles, player);
        fillAudio(*audio, player);
    };
    // The titles and every item follow the language.
    followLanguage(subtitles, [subtitles, audio, refill] {
        subtitles->setTitle(TrackMenus::tr("&Subtitles"));
        audio->setTitle(TrackMenus::tr("&Audio Track"));
        refill();
    });
    // Tied to the subtitles submenu, so the connection ends when that menu is destroyed.
    QObject::connect(&player, &Player::tracksChanged, subtitles, refill);
}

}  // namespace tracktide
