#pragma once

#include "playback/audio_output.h"
#include "playback/player.h"
#include "playback/seek_plan.h"
#include "playback/subtitle_files.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>

typedef struct _GstMessage GstMessage;
typedef struct _GstElement GstElement;

namespace tracktide {

class Pipeline;
class StateWorker;
class SubtitleFinder;

// The Player built on GStreamer's playbin. Everything runs on the Qt thread:
// the bus is watched by the event loop, and only the state changes that may
// block run on a worker, waited for a bounded time (see StateWorker).
// gst_engine.cpp loads, plays and stops; gst_engine_position.cpp seeks and
// sets rate, selection, volume and picture; gst_engine_messages.cpp follows
// the bus.
class GstEngine : public Player {
    Q_OBJECT

public:
    // How long a preroll under way may take before the load is given up: the
    // state change returns at once, and some media, or a stall inside
    // GStreamer, would otherwise leave the load open for good with neither
    // preroll nor error. AddressSanitizer records a whole stack at every
    // allocation, GStreamer's and GLib's too, and they allocate at every step:
    // there an open takes about ten times as long (a MIDI file's well over
    // 5 s), so a sanitizer build waits longer before calling it stalled.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr std::chrono::milliseconds kPrerollDeadline{std::chrono::seconds(40)};
#else
    static constexpr std::chrono::milliseconds kPrerollDeadline{std::chrono::seconds(5)};
#endif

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
    bool hasVideo() const override;
    MediaTracks tracks() const override { return tracks_; }
    bool setAudioTrack(int index) override;
    bool setSubtitles(SubtitleChoice choice) override;
    bool addSubtitleFile(const std::string& path) override;

    // An element of the current pipeline by name, for diagnostics and tests:
    // a reference the caller releases, or null.
    GstElement* findElement(const char* name) const;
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
    // A change to how the sound is made is heard at once, not after the
    // second and more of sound already on its way to the output: a seek to
    // where playback is flushes that.
    void flushSoundOnItsWay();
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

    // Tracks (gst_engine_tracks.cpp).
    void forgetTracks();
    void findSubtitlesFor(const std::string& path);
    void onSubtitlesFound(quint64 token, bool named, std::vector<PreparedSubtitles> files);
    void takeOfferedFile();
    void refreshTracks();
    void applySubtitleChoice();
    void loadSubtitleFile(int index);
    void reloadWithSubtitles();
    void applySubtitleUri();
    std::string subtitleUri() const;
    void reloadWhereItIs();
    void changeTracks(const MediaTracks& tracks);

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
    bool seekRescued_ = false;  // reloaded because a seek got stuck; no seek has gone through since
    QSize videoSize_;
    bool videoShown_ = true;

    std::unique_ptr<SubtitleFinder> subtitleFinder_;
    quint64 trackLoad_ = 0;  // which load the finder's answers belong to
    MediaTracks tracks_;
    std::vector<std::shared_ptr<QTemporaryFile>> subtitleCopies_;  // beside tracks_.subtitleFiles
    int loadedSubtitleFile_ = -1;  // the file the pipeline loads beside the media
    std::optional<int> chosenAudio_;
    bool subtitlesChosen_ = false;  // by the user, or for a file found: later finds change nothing
    int externalText_ = -1;         // the text stream of the loaded file
    std::optional<int> offeredFile_;  // found beside the media, shown if it has a picture
    int videoStreams_ = 0;
    bool withSubtitles_ = false;  // the pipeline loads with the chain that draws subtitles
    bool reloadPending_ = false;  // a subtitle file waits for the media to load again
};

}  // namespace tracktide
