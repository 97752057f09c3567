// A local file never leads the engine to the network: streaming playlists
// and manifests, whatever their name, fail with a reason before any request
// reaches the loopback server they point at.
#include "core/playlist.h"
#include "playback/gst_engine.h"
#include "playback/sequencer.h"
#include "support/media.h"
#include "support/wait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;

namespace {

// An HTTP server on 127.0.0.1 that answers every request with 404 and
// counts the connections made to it.
class CountingServer {
public:
    // Listens on the loopback address with no port given, so the system picks a free one and url()
    // reads it back; each accepted socket bumps the count before any byte arrives.
    CountingServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several queued sockets, so the loop drains
            // them all; a connection that never sends a request is still counted.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                // The 404 is written only after the client has sent something, and using the
                // socket as context object drops this handler together with the socket.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QString("http://127.0.0.1:%1/").arg(server_.serverPort()); }

    int connections = 0;

private:
    QTcpServer server_;
};

// fileName sets only the name and extension the engine sees; the two mp3-named cases carry
// playlist text, so the content has to be refused, not just the extension.
struct NetworkCase {
    const char* what;
    const char* fileName;
    // The file's content, given the server's address.
    std::function<QByteArray(const QString& url)> content;
};

// Lets gtest print a case by its what label instead of its raw bytes.
void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.what; }

// A finished media playlist: two 4-second segments and an end tag, each segment an absolute URL on
// the counting server.
QByteArray hlsMediaPlaylist(const QString& url) {
    return ("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXT-X-MEDIA-SEQUENCE:0\n"
            "#EXTINF:4.0,\n" + url + "segment0.ts\n#EXTINF:4.0,\n" + url + "segment1.ts\n#EXT-X-ENDLIST\n")
        .toUtf8();
}

// A variant list with no segments of its own: both entries are further playlists on the server, so
// the server is reached only by following a variant.
QByteArray hlsMasterPlaylist(const QString& url) {
    return ("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=128000\n" + url + "low.m3u8\n"
            "#EXT-X-STREAM-INF:BANDWIDTH=256000\n" + url + "high.m3u8\n")
        .toUtf8();
}

// The top-level BaseURL points at the server, so the representation's relative audio.mp4 resolves
// to url followed by "audio.mp4".
QByteArray dashManifest(const QString& url) {
    return ("<?xml version=\"1.0\"?>\n"
            "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" mediaPresentationDuration=\"PT8S\""
            " minBufferTime=\"PT2S\" profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">\n"
            "<BaseURL>" + url + "</BaseURL>\n<Period><AdaptationSet mimeType=\"audio/mp4\">\n"
            "<Representation id=\"a\" bandwidth=\"128000\" codecs=\"mp4a.40.2\">\n"
            "<BaseURL>audio.mp4</BaseURL><SegmentBase indexRange=\"0-99\"/>\n"
            "</Representation></AdaptationSet></Period></MPD>\n")
        .toUtf8();
}

class NetworkFromALocalFile : public ::testing::TestWithParam<NetworkCase> {
protected:
    // EXPECT rather than ASSERT because the helper returns a value; the file is flushed and closed
    // when file goes out of scope at return, before the caller opens the path.
    std::string write(const QByteArray& bytes) {
        QFile file(dir.path() + "/" + GetParam().fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName().toStdString();
    }

    // Members are destroyed in reverse order, so the engine goes first, while the server and the
    // temporary file still exist.
    QTemporaryDir dir;
    CountingServer server;
    GstEngine engine{test::testAudioOutput()};
};

TEST_P(NetworkFromALocalFile, FailsWithAReasonAndNoRequest) {
    QSignalSpy spy(&engine, &Player::playStateChanged);
    engine.open(write(GetParam().content(server.url())));
    engine.play();
    // Waits up to 8000 ms for the first play-state change; exactly one change is expected, so the
    // failure has to lead straight to an error stop.
    ASSERT_TRUE(test::waitUntil([&] { return !spy.isEmpty(); }, 8000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(engine.stopReason(), StopReason::Error);
    // The reason text is printed on failure so a wrong message can be seen.
    EXPECT_NE(engine.lastError().find("network"), std::string::npos) << engine.lastError();

    // A connection made meanwhile is counted by the time other media plays.
    spy.clear();
    ASSERT_TRUE(engine.open(test::mediaPath("short-a.wav")));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 5000)) << engine.lastError();
    // Zero here covers every step above, the failed open included.
    EXPECT_EQ(server.connections, 0);
}

// The last argument names each instance after its what, e.g.
// Cases/NetworkFromALocalFile.FailsWithAReasonAndNoRequest/dash_manifest.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkFromALocalFile,
    ::testing::Values(NetworkCase{"hls_playlist", "list.m3u8", hlsMediaPlaylist},
                      NetworkCase{"hls_named_like_an_mp3", "song.mp3", hlsMediaPlaylist},
                      NetworkCase{"hls_variants_named_like_an_mp3", "song.mp3", hlsMasterPlaylist},
                      NetworkCase{"dash_manifest", "stream.mpd", dashManifest}),
    [](const auto& info) { return std::string(info.param.what); });

// The streaming entry comes first and a local wav second; to pass, the sequencer has to leave
// entry 0 and reach Playing on entry 1 without a single connection.
TEST(NetworkFromAPlaylistEntry, IsSkippedByAutoPlayWithoutARequest) {
    QTemporaryDir dir;
    CountingServer server;
    QFile file(dir.path() + "/radio.m3u8");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hlsMediaPlaylist(server.url()));
    file.close();
    Playlist playlist;
    // The second argument is the directory the name is resolved against, given here with a
    // trailing slash.
    ASSERT_TRUE(playlist.append("radio.m3u8", dir.path().toStdString() + "/"));
    ASSERT_TRUE(playlist.append("short-a.wav", test::mediaPath("")));
    GstEngine engine(test::testAudioOutput());
    Sequencer sequencer(playlist, engine);
    sequencer.setClickToPlay(false);

    sequencer.play();
    // Allows 10 s, longer than the single-file wait, since the first entry has to fail before the
    // second can start.
    ASSERT_TRUE(test::waitUntil(
        [&] { return playlist.currentIndex() == 1 && engine.playState() == Player::Playing; }, 10000))
        << engine.lastError();
    EXPECT_EQ(server.connections, 0);
}

}  // namespace
