// The language chosen in the menu, kept in settings.ini beside the other
// display choices; without a choice the desktop's language is used.
#include "lifecycle/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;

namespace {
// The settings functions take the folder with a trailing '/'.
std::string folderOf(const QTemporaryDir& dir) { return dir.path().toStdString() + "/"; }

QByteArray contentOf(const QTemporaryDir& dir) {
    QFile file(dir.path() + "/settings.ini");
    // An empty array when the file is missing or cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

TEST(LanguageSetting, IsWrittenAndReadBackWithTheOtherChoices) {
    // A fresh folder for each language, so no earlier file is read back.
    for (const char* language : {"de", "en", "es"}) {
        QTemporaryDir dir;
        Settings written;
        written.language = language;
        written.shuffle = true;
        ASSERT_TRUE(written.write(folderOf(dir)).ok);
        // The choice is stored as a "language=" line ending in CRLF.
        EXPECT_TRUE(contentOf(dir).contains(QByteArray("language=") + language + "\r\n")) << contentOf(dir).data();
        const Settings read = Settings::read(folderOf(dir));
        EXPECT_EQ(read.language, language);
        EXPECT_TRUE(read.shuffle) << language;
    }
}

TEST(LanguageSetting, NoChoiceWritesNoLineAndReadsAsNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(Settings{}.write(folderOf(dir)).ok);
    EXPECT_FALSE(contentOf(dir).contains("language")) << "the desktop's language goes on deciding";
    struct Case {
        const char* content;
        const char* language;
    };
    // A missing final line end is still read, the last language line wins, and a line starting
    // with a space is not taken as a language line.
    for (const Case& c : {Case{"", ""}, Case{"shuffle=1\r\n", ""}, Case{"language=fr\r\n", "fr"},
                          Case{"language=fr", "fr"}, Case{"language=de\r\nlanguage=es\r\n", "es"},
                          Case{" language=de\r\n", ""}}) {
        QTemporaryDir other;
        QFile file(other.path() + "/settings.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        EXPECT_EQ(Settings::read(folderOf(other)).language, c.language) << '"' << c.content << '"';
    }
}
