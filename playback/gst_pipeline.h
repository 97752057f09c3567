#pragma once
// Internal to the engine: one playbin with its bus watch and video output.
// Every call on the pipeline's elements goes through here.

#include "playback/audio_output.h"
#include "playback/gst_handle.h"
#include "playback/replay_gain.h"
#include "playback/seek_plan.h"

#include <gst/gst.h>

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace tracktide {

class FollowOn;
class PictureRelay;
class SoundLevelling;
class StateWorker;

class Pipeline : public QObject {
    Q_OBJECT

public:
    // `onMessage` gets the bus messages of the current load, on the Qt thread.
    Pipeline(AudioOutput audio, StateWorker& worker, std::function<void(GstMessage*)> onMessage,
             std::function<void(const QImage&)> onFrame);
    // Brings the pipeline to NULL unless it was abandoned or retired.
    ~Pipeline() override;
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    bool valid() const { return playbin_ != nullptr; }
    bool abandoned() const { return abandoned_; }
    // Gives the pipeline up: the worker takes it down to NULL in its own
    // time, and this object no longer calls on the worker, so it may outlive it.
    void retire();

    // The media the next preroll loads.
    void setUri(const std::string& uri);

    // A state change that may block (a preroll's start, down to READY or
    // NULL), on the worker, waited for at most `limit`. On time-out the
    // pipeline is abandoned: the worker takes it down to NULL whenever it
    // can, and this object must be replaced. The call's result, or nothing
    // on time-out.
    std::optional<GstStateChangeReturn> changeState(GstState target, std::chrono::milliseconds limit);
    // Down to READY or NULL; whether the change completed, in time. When it
    // did not, this object must be replaced. What
    // played before is over: its messages still waiting on the bus are
    // dropped by their load's stamp, and a frame not yet shown is discarded.
    bool bringDown(GstState target, std::chrono::milliseconds limit);
    // A change between PAUSED and PLAYING, which never blocks.
    GstStateChangeReturn setState(GstState target);

    // A flushing seek, on the worker, waited for at most `limit`: whether
    // it was done. On time-out the pipeline is abandoned as above.
    bool seek(const Seek& seek, std::chrono::milliseconds limit);
    std::optional<double> position() const;
    std::optional<double> duration() const;
    void setGain(double linear, bool mute);
    // How many video streams the loaded media holds (known once prerolled).
    int videoStreams() const;
    void setReplayGain(ReplayGainMode mode);
    // The file URI playbin continues into, without a gap, when the media
    // plays to its end; empty: none (see FollowOn).
    void offerFollowOn(const std::string& uri);
    // Whether playbin took the offer up and its sound has not started yet.
    bool followOnTaken() const;
    // Whether the media now playing has a picture.
    bool hasVideo() const;
    // How long until a sample that left the sound chain at `runningTime` is
    // heard; nothing while the pipeline has no clock.
    std::optional<std::chrono::nanoseconds> untilHeard(GstClockTime runningTime) const;
    // The video area's size in device pixels (frames are fitted into it,
    // keeping their proportions; an empty size: the media's own) and whether
    // it can be seen (while it cannot, only key frames are decoded and no
    // picture is made). True when it shows again after frames were skipped:
    // the picture catches up only at the next key frame, or after a seek.
    bool setVideoOutput(QSize size, bool shown);

    // Streams and subtitles (gst_pipeline_tracks.cpp). Stream indexes count
    // from 0 in the order playbin numbers them.
    struct StreamCounts {
        int video = 0, audio = 0, text = 0;
    };
    struct StreamLabel {
        std::string language, title;
    };
    StreamCounts streams() const;
    StreamLabel audioLabel(int index) const;
    StreamLabel textLabel(int index) const;
    int currentAudio() const;
    bool setCurrentAudio(int index);
    int currentText() const;
    bool setCurrentText(int index);
    // The subtitle file the next preroll loads beside the media (empty: none).
    void setSubtitleUri(const std::string& uri);
    // Whether the next preroll builds the chain that draws subtitles (with
    // the text shown); without it no text can show until the next preroll.
    void loadWithSubtitles(bool on);
    // Whether the chosen text stream is drawn into the picture, once loaded with subtitles.
    void showText(bool on);
    // The text stream that comes from the subtitle file `uri`, or -1.
    int textStreamFrom(const std::string& uri) const;
    // An element of the pipeline by name (the sound's sink is "audio-out"),
    // for diagnostics and tests: a reference the caller releases, or null.
    GstElement* find(const char* name) const;

    // Whether `message` comes from the pipeline itself rather than an element in it.
    bool isOwn(GstMessage* message) const { return GST_MESSAGE_SRC(message) == GST_OBJECT(playbin_.get()); }
    // Takes the text of the first error of the current load waiting on the bus, if any.
    std::string takeError();
    // Posts `message` on the bus, as an element of the current load would.
    void post(GstMessage* message) { gst_bus_post(bus_.get(), message); }

    // Which load a message belongs to: each bring-down ends one. Messages
    // are stamped with it as they are posted.
    quint64 load() const { return load_->load(); }
    static quint64 loadOf(GstMessage* message);

private:
    void abandon();
    void dispatchBus();
    void deliverFrame();

    StateWorker& worker_;
    GstHandle<GstElement> playbin_;
    GstHandle<GstBus> bus_;
    // Shared with the bus's stamping handler, which may outlive this object.
    std::shared_ptr<std::atomic<quint64>> load_;
    QSocketNotifier* busNotifier_ = nullptr;
    std::shared_ptr<PictureRelay> pictures_;
    std::shared_ptr<SoundLevelling> levelling_;
    std::shared_ptr<FollowOn> followOn_;
    std::function<void(GstMessage*)> onMessage_;
    std::function<void(const QImage&)> onFrame_;
    bool abandoned_ = false;
};

}  // namespace tracktide
