#pragma once

#include "playback/media_tracks.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include "playback/replay_gain.h"

#include <optional>
#include <string>

namespace tracktide {

// Why the current load last stopped playing.
enum class StopReason {
    None,        // not stopped since the load
    Asked,       // Stop, Close, or an Open replacing the media
    EndOfMedia,  // the end of the media or of the selected stretch
    EndWithoutPlaying,  // an end reached before any of the media played (no
                        // samples, or a start at or past the end)
    Error,       // the media could not be loaded or played
};

// The media player the program drives: everything the windows and the
// sequencing know of playback. Positions, durations and selection bounds are
// seconds; the volume is in hundredths of a decibel, 0 loudest and -10000
// quietest. Operations that can fail return false; reads that cannot be
// served return no value.
//
// playStateChanged(old, new) fires whenever PlayState changes, and exactly
// once for a load that fails (0, 0 when it never played). It is always
// queued onto the event loop, never emitted from inside a call, and seeks,
// rate changes and selection writes raise none. durationChanged fires when
// the duration becomes known after the media started playing.
class Player : public QObject {
    Q_OBJECT

public:
    enum State { Stopped = 0, Paused = 1, Playing = 2 };

    static constexpr int kLoudest = 0;
    static constexpr int kQuietest = -10000;
    static constexpr int kStartVolume = -90;

    using QObject::QObject;
    ~Player() override = default;

    // Loads a local file without starting it; `path` is the system's bytes.
    // Only a regular file can play: a pipe, device or folder, or a path
    // holding NUL, fails at once.
    virtual bool open(const std::string& path) = 0;
    // Starts or resumes playback of the loaded media.
    virtual bool play() = 0;
    // Holds playing media where it is (PlayState 1); play() resumes it.
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    // Unloads the media; called once when the program closes.
    virtual bool close() = 0;

    virtual std::optional<double> position() const = 0;
    virtual bool setPosition(double seconds) = 0;
    virtual std::optional<double> duration() const = 0;
    virtual bool setRate(double rate) = 0;
    virtual bool setSelectionStart(double seconds) = 0;
    // An end at or past the media's real end, or +infinity, bounds nothing:
    // the media plays to its real end.
    virtual bool setSelectionEnd(double seconds) = 0;
    virtual std::optional<int> volume() const = 0;
    virtual bool setVolume(int level) = 0;
    virtual std::optional<bool> mute() const = 0;
    virtual bool setMute(bool on) = 0;
    virtual int playState() const = 0;
    virtual StopReason stopReason() const = 0;
    // Why the current load failed, in GStreamer's or the system's words.
    virtual std::string errorText() const { return {}; }
    // Where the picture is shown: its size in device pixels, and whether it
    // can be seen at all (minimised, hidden). Frames come at that size.
    virtual void setVideoOutput([[maybe_unused]] QSize size, [[maybe_unused]] bool shown) {}
    // Whether the loaded media holds a picture (known once it can play).
    virtual bool hasVideo() const { return false; }

    // The loaded media's audio and subtitle tracks; tracksChanged tells when
    // they or the choices change. Subtitle files beside the media are found
    // and read in the background, so they join the list a moment after Open.
    virtual MediaTracks tracks() const { return {}; }
    // Switches to audio stream `index` where playback is; kept for this load.
    virtual bool setAudioTrack([[maybe_unused]] int index) { return false; }
    // Shows the subtitles chosen, or none; kept for this load.
    virtual bool setSubtitles([[maybe_unused]] SubtitleChoice choice) { return false; }
    // Adds a subtitle file named by the user to this load's list and shows
    // it once it is read (in the background); an unreadable one is listed as such.
    virtual bool addSubtitleFile([[maybe_unused]] const std::string& path) { return false; }
    // The file to continue into, with no gap, when the loaded media plays to
    // its real end at normal speed (no selected stretch ending early); an
    // empty path: none, the media ends as usual. The engine takes the file
    // up shortly before the end, so the choice is made ahead of time; when
    // its sound starts, continuedInto tells it, and it is the loaded media,
    // playing, with its own duration and no selection.
    virtual void setFollowOn([[maybe_unused]] const std::string& path) {}
    // How files carrying ReplayGain or R128 gains are levelled.
    virtual bool setReplayGain([[maybe_unused]] ReplayGainMode mode) { return false; }

signals:
    void playStateChanged(int oldState, int newState);
    void durationChanged();
    // The picture to show; a null image when there is none (audio, nothing loaded).
    void videoFrame(const QImage& frame);
    // tracks() changed.
    void tracksChanged();
    // The file handed by setFollowOn now sounds; emitted from the event loop.
    void continuedInto(const std::string& path);
};

}  // namespace tracktide
