/*
 * Lists the languages the program speaks, picks the desktop's among them from the environment, and
 * swaps the program's and Qt's translators in and out of the application. desktopLanguage and
 * Translations::use both check codes against the one table, so a code outside it is never chosen
 * or loaded. use loads the program's file before it removes anything, so a failed load leaves the
 * language in use installed.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <array>

namespace tracktide {

namespace {

constexpr std::array<Language, 4> kLanguages{{
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"es", "Español"},
}};

// "de_AT.UTF-8@euro" -> "de".
QString languageOf(const QByteArray& locale) {
    QByteArray code = locale;
    // Cuts at the first '_', then '.', then '@' in what is left; a separator that is absent keeps
    // the whole code, since left(size()) takes everything.
    for (const char end : {'_', '.', '@'}) code = code.left(code.indexOf(end) < 0 ? code.size() : code.indexOf(end));
    return QString::fromLatin1(code).toLower();
}

// Where the installed .qm files are, beside the program's other data; the
// copies built into the program serve where none are installed.
QStringList translationFolders() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tracktide/translations"),
            QStringLiteral(":/i18n")};
}

}  // namespace

std::span<const Language> languages() { return kLanguages; }

bool isLanguage(const QString& code) {
    for (const Language& language : kLanguages)
        if (code == QLatin1String(language.code)) return true;
    return false;
}

QString desktopLanguage(const EnvironmentReader& read) {
    // LANGUAGE lists several in order of preference.
    const QByteArray preferred = read("LANGUAGE");
    if (!preferred.isEmpty()) {
        for (const QByteArray& entry : preferred.split(':'))
            if (const QString code = languageOf(entry); isLanguage(code)) return code;
        // Once LANGUAGE is set, the LC_ variables and LANG are not read: "pt:de" gives "de", while
        // "pt:ja" gives English.
        return QStringLiteral("en");
    }
    // Only the first of these that is set counts: LC_ALL=pt with LANG=de_DE gives English, not
    // German.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray locale = read(name);
        if (locale.isEmpty()) continue;
        const QString code = languageOf(locale);
        return isLanguage(code) ? code : QStringLiteral("en");
    }
    return QStringLiteral("en");
}

Translations::Translations(QObject* parent) : QObject(parent) {}

Translations::~Translations() { removeAll(); }

void Translations::removeAll() {
    QCoreApplication::removeTranslator(&program_);
    QCoreApplication::removeTranslator(&qt_);
}

bool Translations::use(const QString& code) {
    if (!isLanguage(code)) return false;
    // Asking again for the language in use loads nothing and so sends no LanguageChange.
    if (code == current_) return true;
    if (code == QLatin1String("en")) {
        removeAll();
        current_ = code;
        return true;
    }
    bool loaded = false;
    const QString name = QStringLiteral("tracktide_") + code;
    // The installed folder is tried before the built-in copies, and the first successful load ends
    // the search.
    for (const QString& folder : translationFolders())
        if ((loaded = program_.load(name, folder))) break;
    if (!loaded) return false;
    // Both translators come out only now, after the new file has loaded, and then go back in.
    removeAll();
    // Qt's own texts (the standard buttons); a missing file leaves them English.
    if (qt_.load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
    // Installed last, it is searched first, because Qt searches translators in reverse order of
    // installation.
    QCoreApplication::installTranslator(&program_);
    current_ = code;
    return true;
}

}  // namespace tracktide
