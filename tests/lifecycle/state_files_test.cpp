#include "lifecycle/state_files.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace tracktide;
using tracktide::test::fileBytes;
using tracktide::test::writeBytes;

struct FieldCase {
    const char* content;
    std::optional<std::string> field;
    std::optional<std::string> line;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.content << '"'; }

class FirstFieldAndLine : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FirstFieldAndLine, ReadAsTheStateFilesAreRead) {
    EXPECT_EQ(firstField(GetParam().content), GetParam().field);
    EXPECT_EQ(firstLine(GetParam().content), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, FirstFieldAndLine,
    ::testing::Values(FieldCase{"TT7Q2KX\r\n", "TT7Q2KX", "TT7Q2KX"},
                      FieldCase{"   TT7Q2KX,more\r\nsecond\r\n", "TT7Q2KX", "   TT7Q2KX,more"},
                      FieldCase{"\"quoted, with comma\"\r\n", "quoted, with comma", "\"quoted, with comma\""},
                      FieldCase{"/music/\r\n", "/music/", "/music/"},
                      FieldCase{"no line end", "no line end", "no line end"},
                      FieldCase{"\r\n", "", ""}, FieldCase{"", std::nullopt, std::nullopt}));

TEST(StateFiles, TokenIsFoundAnywhereInTheMarker) {
    EXPECT_TRUE(hasFirstRunToken("TT7Q2KX"));
    EXPECT_TRUE(hasFirstRunToken("xxTT7Q2KXyy"));
    EXPECT_FALSE(hasFirstRunToken("TT7Q2K"));
    EXPECT_FALSE(hasFirstRunToken(""));
    EXPECT_EQ(kFirstRunToken.size(), 7u);
}

TEST(StateFiles, WritesEachFileAsOneCrLfLineAndReadsItBack) {
    QTemporaryDir tmp;
    const StateFiles files(tmp.path().toStdString() + "/new/tracktide/");
    EXPECT_FALSE(files.readMarker());
    EXPECT_FALSE(files.readLastDir());
    ASSERT_TRUE(files.writeMarker().ok);  // creates the folder
    ASSERT_TRUE(files.writeLastDir("/music/\xe9t\xe9/").ok);
    ASSERT_TRUE(files.writeLastFile("").ok);
    EXPECT_EQ(fileBytes(tmp.path() + "/new/tracktide/used1ce"), "TT7Q2KX\r\n");
    EXPECT_EQ(fileBytes(tmp.path() + "/new/tracktide/lastdir.ini"), "/music/\xe9t\xe9/\r\n");
    EXPECT_EQ(files.readMarker(), "TT7Q2KX");
    EXPECT_EQ(files.readLastDir(), "/music/\xe9t\xe9/");
    EXPECT_EQ(files.readLastFile(), "");
}

TEST(StateFiles, DataFolderThatIsAFileCannotBeWritten) {
    QTemporaryDir tmp;
    QFile blocker(tmp.path() + "/tracktide");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const StateFiles files(tmp.path().toStdString() + "/tracktide/");
    const WriteResult result = files.writeMarker();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(files.readMarker());
}

TEST(StateFiles, DefaultFolderFollowsXdgConfigHomeThenHome) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldHome = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(StateFiles::defaultFolder(), "/somewhere/config/tracktide/");
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    qputenv("HOME", "/home/someone");
    EXPECT_EQ(StateFiles::defaultFolder(), "/home/someone/.config/tracktide/");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(StateFiles::defaultFolder(), "/home/someone/.config/tracktide/");
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("HOME", oldHome);
}

TEST(StateFiles, StateFilesThatAreNotRegularFilesReadAsMissingAtOnce) {
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString() + "/";
    // Pipes without a writer: a plain open would wait for one for good.
    ASSERT_EQ(::mkfifo((folder + "used1ce").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder + "lastdir.ini").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", (folder + "lastfile.ini").c_str()), 0);
    const StateFiles files(folder);
    EXPECT_FALSE(files.readMarker());
    EXPECT_FALSE(files.readLastDir());
    EXPECT_FALSE(files.readLastFile());
}

TEST(StateFiles, WritingThroughALinkKeepsTheLink) {
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString() + "/";
    ASSERT_TRUE(QDir(tmp.path()).mkdir("elsewhere"));
    ASSERT_EQ(::symlink("elsewhere/lastdir.ini", (folder + "lastdir.ini").c_str()), 0);
    const StateFiles files(folder);
    ASSERT_TRUE(files.writeLastDir("/music/").ok);
    struct stat st {};
    ASSERT_EQ(::lstat((folder + "lastdir.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fileBytes(tmp.path() + "/elsewhere/lastdir.ini"), "/music/\r\n");
    EXPECT_EQ(files.readLastDir(), "/music/");
}
