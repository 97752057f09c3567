// Subtitles and audio tracks in the GStreamer engine, on generated media:
// subtitle files beside a video, drawn into its picture at their times and
// in their encodings, and the streams of a Matroska file chosen while it plays.
#include "playback/gst_engine.h"
#include "support/media.h"
#include "support/picture_reading.h"
#include "support/wait.h"

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace tracktide;
using tracktide::test::brightBox;
using tracktide::test::lowerPart;
using tracktide::test::mediaPath;
using tracktide::test::waitUntil;

namespace {

// An SRT file showing `text` from 1 s to 3 s, its bytes as given.
std::string srtShowing(const std::string& text) {
    return "1\r\n00:00:01,000 --> 00:00:03,000\r\n" + text + "\r\n\r\n";
}

std::string utf16le(const QString& text) {
    std::string bytes = "\xFF\xFE";
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// The waits follow the engine's own allowance for opening: a sanitizer
// build opens eight times slower.
constexpr int kSlowness = int(GstEngine::kPrerollDeadline.count() / 5000);

class SubtitleEngineTest : public ::testing::Test {
protected:
    SubtitleEngineTest() : frames(&engine, &Player::videoFrame), states(&engine, &Player::playStateChanged) {
        engine.setVideoOutput(QSize(320, 240), true);
    }

    std::string inFolder(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    void write(const std::string& name, const std::string& bytes) {
        QFile file(QString::fromStdString(inFolder(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // A copy of the black video named `name`, in the test's folder.
    std::string blackVideo(const std::string& name = "film.mkv") {
        const std::string path = inFolder(name);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(mediaPath("black.mkv")), QString::fromStdString(path)));
        return path;
    }

    // The frame shown after moving to `seconds` while paused; null if none came.
    // Frames of earlier moves are all taken first, and the new one is the
    // last that comes once the move's own work is done.
    QImage frameAt(double seconds) {
        test::settle();
        frames.clear();
        if (!engine.setPosition(seconds)) return {};
        if (!waitUntil([&] { return !frames.isEmpty() && std::abs(engine.position().value_or(-1) - seconds) < 0.02; },
                       3000 * kSlowness))
            return {};
        test::settle();
        return frames.last().at(0).value<QImage>();
    }
    // Opens `path` and waits until the subtitle file found beside it shows at
    // 2 s; that frame goes to `shown`.
    ::testing::AssertionResult openWithSubtitles(const std::string& path, QImage* shown = nullptr) {
        if (!engine.open(path)) return ::testing::AssertionFailure() << "not opened: " << engine.lastError();
        int seen = 0;
        QImage frame;
        if (waitUntil([&] { frame = frameAt(2.0); seen += !frame.isNull(); return !brightBox(frame).isEmpty(); },
                      8000 * kSlowness)) {
            if (shown) *shown = frame;
            return ::testing::AssertionSuccess();
        }
        const MediaTracks tracks = engine.tracks();
        return ::testing::AssertionFailure() << "no text at 2 s in " << seen << " frames; state " << engine.playState()
                                             << ", subtitle files " << tracks.subtitleFiles.size() << ", chosen "
                                             << int(tracks.subtitles.source) << ", error \"" << engine.lastError() << '"';
    }

    QTemporaryDir dir;
    GstEngine engine{AudioOutput::SyncFake};
    QSignalSpy frames;
    QSignalSpy states;
};

TEST_F(SubtitleEngineTest, FileBesideTheVideoShowsAtItsTimesAtTheBottomAndNotWhenOff) {
    write("film.srt", srtShowing("HELLO"));
    ASSERT_TRUE(openWithSubtitles(blackVideo()));

    const MediaTracks tracks = engine.tracks();
    ASSERT_EQ(tracks.subtitleFiles.size(), 1u);
    EXPECT_EQ(tracks.subtitleFiles[0].path, inFolder("film.srt"));
    EXPECT_EQ(tracks.subtitles, (SubtitleChoice{SubtitleChoice::File, 0}));

    // Within 0.1 s of each edge: shown inside, gone outside. A frame made
    // while paused right after a seek can come before the subtitle parser has
    // caught up with the seek (GStreamer's text chain races its picture
    // there), so each moment is asked again until it settles; text at the
    // wrong time never would.
    struct Moment {
        double seconds;
        bool shown;
    };
    for (const Moment m : {Moment{0.85, false}, Moment{1.1, true}, Moment{2.0, true}, Moment{2.9, true},
                           Moment{3.1, false}, Moment{3.5, false}}) {
        QImage picture;
        EXPECT_TRUE(waitUntil([&] {
            picture = frameAt(m.seconds);
            return !picture.isNull() && !brightBox(picture).isEmpty() == m.shown;
        }, 5000)) << "at " << m.seconds << " s";
        EXPECT_TRUE(brightBox(picture, 0.0) == brightBox(picture)) << "text above the lower part at " << m.seconds;
    }

    ASSERT_TRUE(engine.setSubtitles({}));
    EXPECT_TRUE(brightBox(frameAt(2.0)).isEmpty()) << "text shown with Subtitles Off";
    EXPECT_EQ(engine.tracks().subtitles, SubtitleChoice{});
    ASSERT_TRUE(engine.setSubtitles({SubtitleChoice::File, 0}));
    // The same race as above: the first frame may come before the text.
    EXPECT_TRUE(waitUntil([&] { return !brightBox(frameAt(2.0)).isEmpty(); }, 5000 * kSlowness))
        << "text back when chosen again";
}

TEST_F(SubtitleEngineTest, TextGrowsWithThePicture) {
    write("film.srt", srtShowing("HELLO"));
    ASSERT_TRUE(openWithSubtitles(blackVideo()));
    const QRect small = brightBox(frameAt(2.0));
    engine.setVideoOutput(QSize(960, 720), true);
    const QImage large = frameAt(2.0);
    ASSERT_EQ(large.width(), 960);
    const QRect big = brightBox(large);
    ASSERT_FALSE(small.isEmpty());
    // Three times the picture, three times the text (give or take the
    // edges of its letters).
    EXPECT_NEAR(double(big.width()) / small.width(), 3.0, 0.4);
    EXPECT_NEAR(double(big.height()) / small.height(), 3.0, 0.6);
}

TEST_F(SubtitleEngineTest, ShowsWhilePlayingAtItsTimes) {
    // A move back from inside a text to before it: the text must neither
    // stay nor be shifted to the times of the earlier move.
    write("film.srt", srtShowing("HELLO"));
    ASSERT_TRUE(openWithSubtitles(blackVideo()));
    ASSERT_TRUE(engine.setPosition(0.0));
    ASSERT_TRUE(waitUntil([&] { return engine.position().value_or(-1) < 0.05; }, 3000));
    std::vector<std::pair<double, bool>> seen;  // position as each frame arrives, text or not
    QObject::connect(&engine, &Player::videoFrame, [&](const QImage& frame) {
        seen.emplace_back(engine.position().value_or(-1), !brightBox(frame).isEmpty());
    });
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitUntil([&] { return engine.position().value_or(0) > 3.6; }, 8000));
    int shown = 0;
    for (const auto& [at, text] : seen) {
        if (at > 1.15 && at < 2.85) {
            EXPECT_TRUE(text) << "no text at " << at;
        } else if ((at > 0.1 && at < 0.85) || at > 3.15) {
            EXPECT_FALSE(text) << "text at " << at;
        }
        shown += text;
    }
    EXPECT_GT(shown, 20) << "frames with text while playing";
    EXPECT_EQ(engine.playState(), Player::Playing);
}

TEST_F(SubtitleEngineTest, FilesBesideItAreListedByName) {
    for (const char* name : {"film.en.srt", "film.ASS", "film.ssa", "film.Vtt", "film.sub", "film.srt", "other.srt",
                             "film.srt.txt", "filmx.srt"})
        write(name, srtShowing("HELLO"));
    ASSERT_TRUE(engine.open(blackVideo()));
    ASSERT_TRUE(waitUntil([&] { return engine.tracks().subtitleFiles.size() == 6; }, 5000));
    std::vector<std::string> names;
    for (const SubtitleFile& file : engine.tracks().subtitleFiles) names.push_back(file.path.substr(file.path.rfind('/') + 1));
    // Named exactly after the video first, then those with a tag of their own.
    EXPECT_EQ(names, (std::vector<std::string>{"film.ASS", "film.Vtt", "film.srt", "film.ssa", "film.sub", "film.en.srt"}));
}

// Each file's accented letters must look as a UTF-8 file of the same text
// draws them; the mis-read texts must not.
TEST_F(SubtitleEngineTest, LatinOneAndUtf16FilesShowTheirAccentedLetters) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"reference", srtShowing("caf\xC3\xA9 d\xC3\xA9j\xC3\xA0")},         // UTF-8, no mark
        {"latin1", srtShowing("caf\xE9 d\xE9j\xE0")},                         // Latin-1 / Windows-1252
        {"utf16", utf16le(QString::fromStdString(srtShowing("caf\xC3\xA9 d\xC3\xA9j\xC3\xA0")))},
        {"utf8bom", "\xEF\xBB\xBF" + srtShowing("caf\xC3\xA9 d\xC3\xA9j\xC3\xA0")},
        {"misread", srtShowing("caf\xC3\x83\xC2\xA9 d\xC3\x83\xC2\xA9j\xC3\x83\xC2\xA0")},  // UTF-8 read as 1252
        {"plain", srtShowing("cafe deja")},
    };
    std::map<std::string, QImage> drawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = c.name;
        write(base + ".srt", c.bytes);
        // The frame that first shows the text: a seek of its own could race
        // the text to the picture on a busy machine.
        QImage shown;
        ASSERT_TRUE(openWithSubtitles(blackVideo(base + ".mkv"), &shown));
        drawn[c.name] = lowerPart(shown);
    }
    EXPECT_EQ(drawn["latin1"], drawn["reference"]);
    EXPECT_EQ(drawn["utf16"], drawn["reference"]);
    EXPECT_EQ(drawn["utf8bom"], drawn["reference"]);
    // The comparison sees the accents.
    EXPECT_NE(drawn["misread"], drawn["reference"]);
    EXPECT_NE(drawn["plain"], drawn["reference"]);
}

TEST_F(SubtitleEngineTest, UnreadableFileIsNamedAsSuchAndPlaybackGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases{
        {"link-to-nothing", [](const std::string& path) { ASSERT_EQ(symlink("/nonexistent/x.srt", path.c_str()), 0); }},
        {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"binary", [this](const std::string& path) { write(path.substr(path.rfind('/') + 1), std::string("\0\1\2\0", 4) + std::string(300, '\0')); }},
        {"not-subtitles", [this](const std::string& path) { write(path.substr(path.rfind('/') + 1), std::string(400, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = c.name;
        c.make(inFolder(base + ".srt"));
        states.clear();
        ASSERT_TRUE(engine.open(blackVideo(base + ".mkv")));
        ASSERT_TRUE(engine.play());
        ASSERT_TRUE(waitUntil([&] {
            const auto files = engine.tracks().subtitleFiles;
            return files.size() == 1 && !files[0].readable();
        }, 5000)) << "not named unreadable";
        EXPECT_FALSE(engine.tracks().subtitleFiles[0].reason.empty());
        EXPECT_EQ(engine.tracks().subtitles, SubtitleChoice{});
        EXPECT_FALSE(engine.setSubtitles({SubtitleChoice::File, 0})) << "an unreadable file chosen";
        ASSERT_TRUE(waitUntil([&] { return engine.position().value_or(0) > 0.5; }, 5000)) << engine.lastError();
        EXPECT_EQ(engine.playState(), Player::Playing);
        ASSERT_TRUE(engine.stop());
    }
}

TEST_F(SubtitleEngineTest, SubtitlesOpenedByTheUserShowAndAreKeptAcrossStopAndPlay) {
    write("elsewhere.srt", srtShowing("HELLO"));
    ASSERT_TRUE(engine.open(blackVideo()));
    ASSERT_TRUE(waitUntil([&] { return engine.duration().has_value(); }, 5000));
    EXPECT_TRUE(brightBox(frameAt(2.0)).isEmpty());
    ASSERT_TRUE(engine.addSubtitleFile(inFolder("elsewhere.srt")));
    ASSERT_TRUE(waitUntil([&] { return engine.tracks().subtitleFiles.size() == 1; }, 5000));
    EXPECT_EQ(engine.tracks().subtitles, (SubtitleChoice{SubtitleChoice::File, 0}));
    ASSERT_TRUE(waitUntil([&] { return !brightBox(frameAt(2.0)).isEmpty(); }, 5000));
    EXPECT_TRUE(states.isEmpty()) << "loading the file told a change of play state";

    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == Player::Playing; }, 5000));
    ASSERT_TRUE(engine.stop());
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == Player::Playing; }, 5000));
    ASSERT_TRUE(engine.pause());
    EXPECT_TRUE(waitUntil([&] { return !brightBox(frameAt(2.0)).isEmpty(); }, 5000)) << "the choice was lost on Stop";
    EXPECT_EQ(engine.tracks().subtitles, (SubtitleChoice{SubtitleChoice::File, 0}));
}

// The frequency of the sound reaching the test sink, from its zero crossings.
class FrequencyProbe {
public:
    explicit FrequencyProbe(GstElement* sink) {
        pad_ = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(pad_, GST_PAD_PROBE_TYPE_BUFFER, &FrequencyProbe::onBuffer, this, nullptr);
        gst_object_unref(sink);
    }
    ~FrequencyProbe() {
        gst_pad_remove_probe(pad_, 1);
        gst_object_unref(pad_);
    }
    double hertz() const { return hertz_; }

private:
    static GstPadProbeReturn onBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer self) {
        GstCaps* caps = gst_pad_get_current_caps(pad);
        GstAudioInfo format;
        const bool known = caps && gst_audio_info_from_caps(&format, caps);
        if (caps) gst_caps_unref(caps);
        if (!known) return GST_PAD_PROBE_OK;
        GstMapInfo map;
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
        const int frames = static_cast<int>(map.size / GST_AUDIO_INFO_BPF(&format));
        const auto sample = [&](int i) -> double {
            const guint8* at = map.data + i * GST_AUDIO_INFO_BPF(&format);
            switch (GST_AUDIO_INFO_FORMAT(&format)) {
            case GST_AUDIO_FORMAT_F32LE: return *reinterpret_cast<const float*>(at);
            case GST_AUDIO_FORMAT_F64LE: return *reinterpret_cast<const double*>(at);
            case GST_AUDIO_FORMAT_S16LE: return *reinterpret_cast<const gint16*>(at);
            case GST_AUDIO_FORMAT_S32LE: return *reinterpret_cast<const gint32*>(at);
            default: return 0;
            }
        };
        int crossings = 0;
        for (int i = 1; i < frames; ++i) crossings += (sample(i - 1) < 0) != (sample(i) < 0);
        if (frames > 0) static_cast<FrequencyProbe*>(self)->hertz_ = crossings / 2.0 * format.rate / frames;
        gst_buffer_unmap(buffer, &map);
        return GST_PAD_PROBE_OK;
    }
    GstPad* pad_ = nullptr;
    std::atomic<double> hertz_{0};
};

TEST_F(SubtitleEngineTest, MatroskaStreamsAreListedAndChosenWhilePlaying) {
    ASSERT_TRUE(engine.open(mediaPath("tracks.mkv")));
    ASSERT_TRUE(waitUntil([&] { return engine.tracks().audio.size() == 2 && engine.tracks().subtitleStreams.size() == 2; }, 5000))
        << engine.tracks().audio.size() << " audio, " << engine.tracks().subtitleStreams.size() << " subtitles";
    MediaTracks tracks = engine.tracks();
    EXPECT_EQ(tracks.audio[0].language, "en");
    EXPECT_EQ(tracks.audio[1].language, "fr");
    EXPECT_EQ(tracks.subtitleStreams[0].language, "en");
    EXPECT_EQ(tracks.subtitleStreams[1].language, "de");
    EXPECT_EQ(tracks.audioIndex, 0);
    EXPECT_EQ(tracks.subtitles, SubtitleChoice{}) << "streams inside show only when chosen";
    EXPECT_TRUE(brightBox(frameAt(2.0)).isEmpty());

    // The first choice of a stream loads the media again where it is.
    ASSERT_TRUE(engine.setSubtitles({SubtitleChoice::Stream, 0}));
    QImage one;
    ASSERT_TRUE(waitUntil([&] { return !brightBox(one = lowerPart(frameAt(2.0)), 0).isEmpty(); }, 5000));
    ASSERT_TRUE(engine.setSubtitles({SubtitleChoice::Stream, 1}));
    const QImage two = lowerPart(frameAt(2.0));
    EXPECT_FALSE(brightBox(one, 0).isEmpty());
    EXPECT_FALSE(brightBox(two, 0).isEmpty());
    EXPECT_NE(one, two) << "both streams drew the same text";
    ASSERT_TRUE(engine.setSubtitles({}));
    EXPECT_TRUE(brightBox(frameAt(2.0)).isEmpty());
    EXPECT_FALSE(engine.setSubtitles({SubtitleChoice::Stream, 2}));

    // The sound switches where it is, without starting again.
    FrequencyProbe probe(engine.findElement("audio-out"));
    ASSERT_TRUE(engine.setPosition(0.2));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitUntil([&] { return std::abs(probe.hertz() - 440) < 30; }, 5000)) << probe.hertz();
    ASSERT_TRUE(waitUntil([&] { return engine.position().value_or(0) > 1.5; }, 5000));
    states.clear();
    const double before = engine.position().value_or(0);
    ASSERT_TRUE(engine.setAudioTrack(1));
    ASSERT_TRUE(waitUntil([&] { return std::abs(probe.hertz() - 1000) < 50; }, 3000)) << probe.hertz();
    // At once, not after the old stream's sound already on its way (a second
    // and more): playback goes on from about where it was.
    ASSERT_TRUE(waitUntil([&] { return engine.position().value_or(0) > before; }, 3000));
    EXPECT_LT(engine.position().value_or(0), before + 0.5);
    EXPECT_EQ(engine.tracks().audioIndex, 1);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_FALSE(engine.setAudioTrack(2));
}

}  // namespace
