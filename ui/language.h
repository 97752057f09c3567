#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTranslator>

#include <functional>
#include <span>

namespace tracktide {

// A language the program speaks: its code ("de") and its name in itself
// ("Deutsch"), which is how the Language menu lists it in every language.
struct Language {
    const char* code;
    const char* ownName;
};

// English first, then each translation shipped.
std::span<const Language> languages();
bool isLanguage(const QString& code);

// The desktop's language among ours, read as gettext reads it: the first
// language of LANGUAGE that we speak, else the one of LC_ALL, LC_MESSAGES or
// LANG (the first of them set); English when we speak none of them.
using EnvironmentReader = std::function<QByteArray(const char* name)>;
QString desktopLanguage(const EnvironmentReader& read = [](const char* name) { return qgetenv(name); });

// The translations in use: the program's own and Qt's (its standard
// buttons). Installing them sends every object of the application a
// QEvent::LanguageChange, which the texts follow (see follow_language.h).
class Translations : public QObject {
    Q_OBJECT

public:
    explicit Translations(QObject* parent = nullptr);
    ~Translations() override;

    // Speaks `code` from now on ("en" speaks the English of the sources).
    // False, and the language stays, when `code` is none of ours or its
    // translation cannot be loaded.
    bool use(const QString& code);
    QString current() const { return current_; }

private:
    void removeAll();

    QTranslator program_;
    QTranslator qt_;
    QString current_ = QStringLiteral("en");
};

}  // namespace tracktide
