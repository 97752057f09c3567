// Pause, resume, seek, volume, mute and the ReplayGain mode must be heard at
// once, also through
// the desktop's sound server, however much sound the engine keeps buffered
// ahead to wake rarely. Recorded from the private sound server's null sink:
// each change must reach the sound server within a tenth of a second.
#include "playback/gst_engine.h"
#include "support/files.h"
#include "support/media.h"
#include "support/sound_recorder.h"
#include "support/wait.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace tracktide;
using test::SoundRecorder;

namespace {

constexpr int kRate = SoundRecorder::kRate;
constexpr double kToneSeconds = 4.0;
constexpr double kSilenceSeconds = 4.0;
constexpr qint64 kHeardWithin = 100'000'000;  // ns

// A mono 16-bit WAV: a 440 Hz tone at half of full scale, then silence.
QByteArray toneThenSilence() {
    const int toneSamples = int(kToneSeconds * kRate);
    const int samples = toneSamples + int(kSilenceSeconds * kRate);
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < toneSamples; ++i) {
        const auto value = qint16(std::lround(16384 * std::sin(2 * std::numbers::pi * 440 * i / kRate)));
        qToLittleEndian(value, data.data() + 2 * i);
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav.append("RIFF");
    u32(36 + data.size());
    wav.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    wav.append("data");
    u32(data.size());
    return wav + data;
}

// The tone-then-silence WAV at `wav` as FLAC at `flac`, tagged with a track
// gain of -20 dB, which only ReplayGain's Track mode applies.
bool writeTaggedFlac(const std::string& wav, const std::string& flac) {
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(
        ("filesrc location=\"" + wav + "\" ! wavparse ! audioconvert ! taginject tags=replaygain-track-gain=-20.0"
         " ! flacenc ! filesink location=\"" + flac + "\"").c_str(),
        &error);
    if (error) g_error_free(error);
    if (!pipeline) return false;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND,
                                                 static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool written = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end) gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return written;
}

// What a 5 ms stretch of the recording sounds like, by its peak: the tone at
// the engine's start volume (-0.9 dB) peaks near 14,700.
enum class Sounds { Loud, Softer, Quiet, Other };
constexpr size_t kWindow = kRate / 200;

Sounds soundOf(const std::vector<qint16>& samples, size_t from) {
    int peak = 0;
    for (size_t i = from; i < from + kWindow; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    if (peak > 8000) return Sounds::Loud;
    if (peak > 600 && peak < 3000) return Sounds::Softer;  // the tone 20 dB down peaks near 1,470-1,640
    if (peak < 100) return Sounds::Quiet;
    return Sounds::Other;
}

// The first sample at or after `from` where the recording starts to sound
// as `expected` and keeps doing so for the 200 ms after it, if any.
std::optional<size_t> settlesAt(const std::vector<qint16>& samples, size_t from, Sounds expected) {
    constexpr size_t kSteady = 40;  // windows
    for (size_t start = from; start + kSteady * kWindow <= samples.size(); start += kWindow) {
        bool steady = true;
        for (size_t w = 0; steady && w < kSteady; ++w) steady = soundOf(samples, start + w * kWindow) == expected;
        if (steady) return start;
    }
    return std::nullopt;
}

struct ControlCase {
    const char* name;
    double startAt;    // where playback starts, in the tone or in the silence
    bool pauseFirst;   // the change is made while paused
    Sounds before;     // how it sounds before the change
    std::function<bool(GstEngine&)> change;
    Sounds after;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ControlsAreHeard : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlsAreHeard, WithinATenthOfASecond) {
    if (test::testAudioOutput() != AudioOutput::Desktop)
        GTEST_SKIP() << "records the private sound server: runs in the pulse: pass";
    const ControlCase& c = GetParam();
    QTemporaryDir folder;
    const std::string wav = folder.filePath("tone-then-silence.wav").toStdString();
    const std::string file = folder.filePath("tone-then-silence.flac").toStdString();
    test::writeBytes(wav, toneThenSilence().toStdString());
    ASSERT_TRUE(writeTaggedFlac(wav, file));

    SoundRecorder recorder;
    ASSERT_TRUE(recorder.waitUntilRecording()) << "parec records nothing";
    GstEngine engine{test::testAudioOutput()};
    ASSERT_TRUE(engine.open(file));
    ASSERT_TRUE(engine.setPosition(c.startAt));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 5000)) << engine.lastError();
    if (c.pauseFirst) {
        // Paused in the middle of the sound, as a listener would.
        const size_t started = recorder.samples().size();
        ASSERT_TRUE(test::waitUntil([&] { return settlesAt(recorder.samples(), started, Sounds::Loud).has_value(); },
                                    5000))
            << "the tone is never heard";
        ASSERT_TRUE(engine.pause());
    }
    // Steady before the change: the sound server plays what is asked.
    const size_t played = recorder.samples().size();
    ASSERT_TRUE(test::waitUntil([&] { return settlesAt(recorder.samples(), played, c.before).has_value(); }, 5000))
        << "the recording never sounded as expected before the change";

    const size_t changedAt = recorder.samples().size();
    const qint64 asked = recorder.now();
    ASSERT_TRUE(c.change(engine));
    ASSERT_TRUE(test::waitUntil([&] { return recorder.seconds() > double(changedAt) / kRate + 0.6; }, 5000));
    const auto heard = settlesAt(recorder.samples(), changedAt, c.after);
    ASSERT_TRUE(heard.has_value()) << "the change is never heard";
    EXPECT_LT(recorder.arrivalOf(*heard) - asked, kHeardWithin)
        << "heard after " << (recorder.arrivalOf(*heard) - asked) / 1'000'000 << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlsAreHeard,
    ::testing::Values(
        ControlCase{"Pause", 0.5, false, Sounds::Loud, [](GstEngine& e) { return e.pause(); }, Sounds::Quiet},
        ControlCase{"Resume", 0.5, true, Sounds::Quiet, [](GstEngine& e) { return e.play(); }, Sounds::Loud},
        ControlCase{"SeekIntoTheTone", kToneSeconds + 1, false, Sounds::Quiet,
                    [](GstEngine& e) { return e.setPosition(1.0); }, Sounds::Loud},
        ControlCase{"SeekWhilePausedThenResume", 0.5, true, Sounds::Quiet,
                    [](GstEngine& e) { return e.setPosition(2.0) && e.play(); }, Sounds::Loud},
        ControlCase{"VolumeDown", 0.5, false, Sounds::Loud, [](GstEngine& e) { return e.setVolume(-2000); },
                    Sounds::Softer},
        ControlCase{"Mute", 0.5, false, Sounds::Loud, [](GstEngine& e) { return e.setMute(true); }, Sounds::Quiet},
        ControlCase{"ReplayGainTrack", 0.5, false, Sounds::Loud,
                    [](GstEngine& e) { return e.setReplayGain(ReplayGainMode::Track); }, Sounds::Softer}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
