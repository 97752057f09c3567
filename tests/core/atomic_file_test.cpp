#include "core/atomic_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

using tracktide::writeFileAtomically;

namespace {
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(AtomicFile, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
    QTemporaryDir tmp;
    const std::string path = tmp.path().toStdString() + "/state";
    ASSERT_TRUE(writeFileAtomically(path, "first, longer content\r\n").ok);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(path, "second\r\n").ok);
    EXPECT_EQ(readBytes(path), "second\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST(AtomicFile, NewFileFollowsTheUmask) {
    QTemporaryDir tmp;
    const std::string path = tmp.path().toStdString() + "/new";
    const mode_t old = ::umask(022);
    const bool ok = writeFileAtomically(path, "x").ok;
    ::umask(old);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicFile, RefusesAFolderAsTarget) {
    QTemporaryDir tmp;
    const auto result = writeFileAtomically(tmp.path().toStdString(), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}
