#pragma once
// Records what the engine plays through the private sound server: a null
// sink of its own (so that other tests' sound does not mix in) made the
// default for new streams, its monitor recorded as 16-bit mono samples at
// 44.1 kHz. Each piece of the recording is stamped with the time it arrived,
// so a test can tell by when a change had reached the sound server.

#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tracktide::test {

class SoundRecorder {
public:
    static constexpr int kRate = 44100;

    SoundRecorder() {
        clock_.start();
        const QString sink = QString("tracktide-recorded-%1").arg(QCoreApplication::applicationPid());
        QProcess load;
        load.start("pactl", {"load-module", "module-null-sink", "sink_name=" + sink});
        if (!load.waitForFinished(5000) || load.exitCode() != 0) return;
        module_ = QString::fromUtf8(load.readAllStandardOutput()).trimmed();
        ::setenv("PULSE_SINK", sink.toUtf8().constData(), 1);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { take(); });
        process_.start("parec", {"--device=" + sink + ".monitor", "--raw", "--format=s16le", "--rate=44100",
                                 "--channels=1", "--latency-msec=10"});
    }
    ~SoundRecorder() {
        finish();
        ::unsetenv("PULSE_SINK");
        if (!module_.isEmpty()) QProcess::execute("pactl", QStringList{"unload-module", module_});
    }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Nanoseconds on the clock that stamps the recording.
    qint64 now() const { return clock_.nsecsElapsed(); }
    // Seconds recorded so far.
    double seconds() const { return samples_.size() / double(kRate); }
    bool waitUntilRecording() {
        return waitUntil([&] { return seconds() > 0.1; }, 5000);
    }
    const std::vector<qint16>& samples() const { return samples_; }
    // When the piece holding sample `index` arrived, on now()'s clock: no
    // earlier than the sound server played it.
    qint64 arrivalOf(size_t index) const {
        const auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), index,
                                            [](size_t i, const Piece& p) { return i < p.end; });
        return piece == pieces_.end() ? now() : piece->arrived;
    }
    std::vector<qint16> finish() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(3000);
        }
        take();
        return samples_;
    }

private:
    struct Piece {
        size_t end;  // one past its last sample
        qint64 arrived;
    };

    void take() {
        pending_ += process_.readAllStandardOutput();
        const qsizetype whole = pending_.size() / 2 * 2;
        if (whole == 0) return;
        const size_t from = samples_.size();
        samples_.resize(from + whole / 2);
        std::memcpy(samples_.data() + from, pending_.constData(), whole);
        pending_.remove(0, whole);
        pieces_.push_back({samples_.size(), now()});
    }

    QElapsedTimer clock_;
    QString module_;  // the sound server's number for the sink
    QProcess process_;
    QByteArray pending_;  // an odd byte waiting for its pair
    std::vector<qint16> samples_;
    std::vector<Piece> pieces_;
};

}  // namespace tracktide::test
