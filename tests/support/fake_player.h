#pragma once

#include "playback/player.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tracktide::test {

// A Player for logic tests: its readings are scripted, every call is
// recorded ("open /m/a.mp3", "play", "setPosition 3", ...), any call can be
// refused by name, and it raises its notifications queued, as the engine
// does: on Play, on Stop, on an Open replacing playing media, on a failed
// load, at the end of the media, or on demand.
class FakePlayer : public Player {
    Q_OBJECT

public:
    using Player::Player;

    // Script.
    std::set<std::string> refused;              // call names that fail
    std::set<std::string> unplayable;           // paths whose Open fails
    std::set<std::string> empty;                // paths that end as soon as they play
    std::map<std::string, double> durations;    // per path; default below
    std::optional<double> defaultDuration = 60.0;
    std::optional<double> scriptedPosition;     // what Position reads
    std::optional<int> scriptedVolume = kStartVolume;
    std::optional<bool> scriptedMute = false;
    int state = Stopped;
    StopReason reason = StopReason::None;
    std::optional<double> scriptedDuration;     // set by Open from the above

    // What happened.
    std::vector<std::string> calls;
    std::string opened;  // the path of the current load
    double rate = 1.0;
    std::optional<double> selectionStart, selectionEnd;

    // The loaded media reaches its end (or the selection end).
    void finishMedia();
    // Raises a notification now-queued, with the current readings unchanged.
    void raise(int oldState, int newState);
    // Calls whose name starts with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    // How many calls of that name.
    int count(const std::string& name) const;

    bool open(const std::string& path) override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool close() override;
    std::optional<double> position() const override;
    bool setPosition(double seconds) override;
    std::optional<double> duration() const override;
    bool setRate(double r) override;
    bool setSelectionStart(double seconds) override;
    bool setSelectionEnd(double seconds) override;
    std::optional<int> volume() const override;
    bool setVolume(int level) override;
    std::optional<bool> mute() const override;
    bool setMute(bool on) override;
    int playState() const override { return state; }
    StopReason stopReason() const override { return reason; }
    std::string errorText() const override { return failed_ ? "no decoder for this test file" : ""; }
    void setVideoOutput(QSize size, bool shown) override {
        videoSize = size;
        videoShown = shown;
    }
    QSize videoSize;
    bool videoShown = true;
    bool setReplayGain(ReplayGainMode mode) override {
        replayGain = mode;
        return true;
    }
    ReplayGainMode replayGain = ReplayGainMode::Off;

    // Tracks: what tracks() reads, changed by the choices as the engine
    // would; setTracks() raises tracksChanged.
    MediaTracks scriptedTracks;
    void setTracks(const MediaTracks& tracks);
    MediaTracks tracks() const override { return scriptedTracks; }
    bool setAudioTrack(int index) override;
    bool setSubtitles(SubtitleChoice choice) override;
    bool addSubtitleFile(const std::string& path) override;

private:
    bool record(const std::string& name, const std::string& argument = {});
    void moveTo(int newState);
    bool loaded_ = false;
    bool failed_ = false;
};

}  // namespace tracktide::test
