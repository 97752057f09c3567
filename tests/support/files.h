#pragma once
// Files the tests make and read back, byte for byte. Paths given as
// std::string are the system's bytes and need not be UTF-8.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tracktide::test {

// What no test expects a file to hold: the content of one that cannot be read.
inline const std::string kMissing = "<missing>";

// The bytes a file holds, or kMissing.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return kMissing;
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : kMissing;
}

// Writes `bytes` to `path`, making its folder first; the test fails when it cannot.
inline void writeBytes(const std::string& path, std::string_view bytes) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(path.substr(0, slash))));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << path;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out) << path;
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

}  // namespace tracktide::test
