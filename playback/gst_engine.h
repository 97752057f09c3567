#pragma once

#include "playback/audio_output.h"
#include "playback/player.h"
#include "playback/seek_plan.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <string>

typedef struct _GstMessage GstMessage;

namespace tracktide {

class Pipeline;
class StateWorker;

// The Player built on GStreamer's playbin. Everything runs on the Qt thread:
// the bus is watched by the event loop, and only the state changes that may
// block run on a worker, waited for a bounded time (see StateWorker).
// gst_engine.cpp loads, plays and stops; gst_engine_position.cpp seeks and
// sets rate, selection, volume and picture; gst_engine_messages.cpp follows
// the bus.
class GstEngine : public Player {
    Q_OBJECT

public:
    explicit GstEngine(AudioOutput audio, QObject* parent = nullptr);
    ~GstEngine() override;

    bool open(const std::string& path) override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool close() override;
    std::optional<double> position() const override;
    bool setPosition(double seconds) override;
    std::optional<double> duration() const override;
    bool setRate(double rate) override;
    bool setSelectionStart(double seconds) override;
    bool setSelectionEnd(double seconds) override;
    std::optional<int> volume() const override { return volume_; }
    bool setVolume(int level) override;
    std::optional<bool> mute() const override { return mute_; }
    bool setMute(bool on) override;
    int playState() const override { return state_; }
    StopReason stopReason() const override { return reason_; }
    std::string errorText() const override { return lastError_; }
    void setVideoOutput(QSize size, bool shown) override;
    void setFollowOn(const std::string& path) override;
    bool setReplayGain(ReplayGainMode mode) override;

    // The first error of the current load, for diagnostics.
    const std::string& lastError() const { return lastError_; }

private:
    bool ensurePipeline();
    bool preroll();
    bool playedAnyTime() const;
    void replacePipeline();
    void resetLoad();
    void bringDownTo(int gstState);
    void failLoad(const std::string& why);
    void finishAtEnd();
    void setState(int state);
    void queueStateChange(int oldState, int newState);
    void updateDuration();
    // The seek `ask` needs from `from`, if any (see planSeek).
    std::optional<Seek> planFor(SeekAsk ask, double from) const;
    bool makeSeek(const Seek& seek);
    // Makes the seek `ask` needs, if any; false only when one was needed and failed.
    bool seekFor(SeekAsk ask, double from);
    void applyVolume();
    // gst_engine_follow_on.cpp: the gapless hand-over to the next file.
    void offerFollowOn();
    void onFollowOnNews(GstMessage* message);
    void waitForFollowOnSound();
    // The media taken up is now the load; false when none was.
    bool completeFollowOn();
    void dropFollowOn();
    // Loads the media again at `from`, playing on if it played: what playbin
    // took up to continue into is forgotten.
    bool reloadAt(double from);

    void onMessage(GstMessage* message);
    void onAsyncDone();
    void onPlaying();

    AudioOutput audio_;
    bool gstReady_ = false;
    std::unique_ptr<StateWorker> worker_;  // outlives every pipeline
    std::unique_ptr<Pipeline> pipeline_;

    bool loaded_ = false;
    bool failed_ = false;
    bool prerolled_ = false;  // the pipeline holds a settled, seekable stream
    bool wantPlay_ = false;   // Play asked; playing once the stream is PLAYING
    bool pipelineUp_ = false; // the pipeline was sent above READY for this load
    int state_ = Stopped;
    StopReason reason_ = StopReason::None;
    std::optional<double> duration_;
    std::optional<double> selectionStart_;
    std::optional<double> selectionEnd_;
    std::optional<double> startAt_;     // where the next preroll begins
    std::optional<double> seekTarget_;  // answered as the position until the seek settles
    std::optional<double> appliedBound_;  // the bound of the last seek; nothing while open
    std::string uri_;
    std::string path_;
    std::optional<double> playedFrom_;  // the position where playing began
    QElapsedTimer playingSince_;
    QTimer prerollDeadline_;  // fails a load whose preroll neither ends nor errs
    double rate_ = 1.0;
    int volume_ = kStartVolume;
    bool mute_ = false;
    std::string lastError_;
    ReplayGainMode replayGain_ = ReplayGainMode::Off;
    std::string followOnPath_;  // offered for the load's end
    std::string takenUri_;      // taken up by playbin, not yet heard
    std::optional<quint64> takenSoundsAt_;  // the running time its first sample left the chain
    QTimer followOnHeard_;
    bool resumeAfterReload_ = false;
    QSize videoSize_;
    bool videoShown_ = true;
};

}  // namespace tracktide
