/*
 * Tests for writeFileAtomically in a real temporary folder. A rewrite must replace the bytes, keep
 * the file's permission bits and leave no extra directory entry, and a new file takes its mode
 * from the umask. A folder or a pipe is refused with an error text. Relative, chained and dangling
 * symbolic links are written through to their targets and stay links.
 */
#include "core/atomic_file.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using tracktide::writeFileAtomically;
using tracktide::test::fileBytes;

TEST(AtomicFile, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
    QTemporaryDir tmp;
    const std::string path = tmp.path().toStdString() + "/state";
    ASSERT_TRUE(writeFileAtomically(path, "first, longer content\r\n").ok);
    // The mode is changed only after the first write, so the second write has to carry the
    // existing file's 0640 over rather than create the file with a default mode.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(path, "second\r\n").ok);
    EXPECT_EQ(fileBytes(path), "second\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Hidden entries are listed too, so a leftover dot-named temporary file would raise the count
    // above the single entry, state.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST(AtomicFile, NewFileFollowsTheUmask) {
    QTemporaryDir tmp;
    const std::string path = tmp.path().toStdString() + "/new";
    const mode_t old = ::umask(022);
    // The result is stored and the umask restored before any ASSERT, because a failing ASSERT
    // returns at once and would leave 022 in place for later tests.
    const bool ok = writeFileAtomically(path, "x").ok;
    ::umask(old);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared; the file-type bits of st_mode are masked off.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicFile, RefusesAFolderAsTarget) {
    QTemporaryDir tmp;
    const auto result = writeFileAtomically(tmp.path().toStdString(), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

TEST(AtomicFile, WritesThroughLinksAndKeepsThem) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    ASSERT_TRUE(QDir(tmp.path()).mkdir("target"));
    ASSERT_TRUE(writeFileAtomically(dir + "/target/file", "old").ok);
    // A relative link to a relative link, and an absolute link to a file that does not exist yet.
    ASSERT_EQ(::symlink("target/file", (dir + "/first").c_str()), 0);
    ASSERT_EQ(::symlink("first", (dir + "/second").c_str()), 0);
    ASSERT_EQ(::symlink((dir + "/target/new").c_str(), (dir + "/dangling").c_str()), 0);

    ASSERT_TRUE(writeFileAtomically(dir + "/second", "through two links").ok);
    ASSERT_TRUE(writeFileAtomically(dir + "/dangling", "created").ok);

    EXPECT_EQ(fileBytes(dir + "/target/file"), "through two links");
    EXPECT_EQ(fileBytes(dir + "/target/new"), "created");
    for (const char* link : {"/first", "/second", "/dangling"}) {
        struct stat st {};
        // lstat, unlike stat, looks at the link entry itself, so this catches a write that renamed
        // a new file over the link.
        ASSERT_EQ(::lstat((dir + link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " was replaced by a file";
    }
}

TEST(AtomicFile, NeverReplacesAPipeOrADeviceALinkLeadsTo) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("pipe", (dir + "/to-pipe").c_str()), 0);
    for (const char* target : {"/pipe", "/to-pipe"}) {
        const auto result = writeFileAtomically(dir + target, "x");
        EXPECT_FALSE(result.ok) << target;
        EXPECT_FALSE(result.error.empty());
    }
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // System is needed for QDir to list the FIFO; the two entries are the pipe and its link, so no
    // temporary file was left behind.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}
