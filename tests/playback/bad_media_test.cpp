// Bad media on the real engine: with AutoPlay each is skipped and the next
// entry plays; nothing crashes or stalls.
#include "core/playlist.h"
#include "playback/gst_engine.h"
#include "playback/sequencer.h"
#include "support/media.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace tracktide;

namespace {

struct BadMedia {
    const char* what;
    // Makes the bad entry in `dir`; returns its file name.
    std::function<QString(const QString& dir)> make;
};

void PrintTo(const BadMedia& c, std::ostream* os) { *os << c.what; }

QString write(const QString& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return name;
}

QByteArray mediaBytes(const char* name) {
    QFile f(QString::fromStdString(test::mediaPath(name)));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class BadMediaIsSkipped : public ::testing::TestWithParam<BadMedia> {};

TEST_P(BadMediaIsSkipped, AndTheNextEntryPlays) {
    QTemporaryDir tmp;
    const QString bad = GetParam().make(tmp.path());
    const std::string dir = tmp.path().toStdString() + "/";
    Playlist playlist;
    playlist.append(bad.toStdString(), dir);
    playlist.append("short-a.wav", test::mediaPath(""));
    GstEngine engine(test::testAudioOutput());
    Sequencer sequencer(playlist, engine);
    sequencer.setClickToPlay(false);

    sequencer.play();
    ASSERT_TRUE(test::waitUntil(
        [&] { return playlist.currentIndex() == 1 && engine.playState() == Player::Playing; }, 10000))
        << "current index " << playlist.currentIndex() << ", " << engine.lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMediaIsSkipped,
    ::testing::Values(
        BadMedia{"zero_bytes", [](const QString& d) { return write(d, "zero.mp3", {}); }},
        BadMedia{"truncated", [](const QString& d) { return write(d, "cut.avi", mediaBytes("clip.avi").left(3000)); }},
        BadMedia{"random_bytes",
                 [](const QString& d) {
                     std::mt19937 random(11);
                     QByteArray bytes(100 * 1024, '\0');
                     for (char& b : bytes) b = char(random());
                     return write(d, "noise.wav", bytes);
                 }},
        BadMedia{"folder_named_like_media",
                 [](const QString& d) {
                     QDir(d).mkdir("album.mp3");
                     return QString("album.mp3");
                 }},
        BadMedia{"unreadable",
                 [](const QString& d) {
                     // Permissions do not stop root: a link that loops fails to open for anyone.
                     if (::geteuid() != 0) {
                         write(d, "locked.mp3", mediaBytes("tone.mp3"));
                         QFile::setPermissions(d + "/locked.mp3", {});
                         return QString("locked.mp3");
                     }
                     ::symlink("locked.mp3", (d + "/locked.mp3").toLocal8Bit().constData());
                     return QString("locked.mp3");
                 }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
