/*
 * A scripted Player for logic tests. Every call first goes through record, which logs "name
 * argument" and reports whether that name is refused, so refused calls are still logged but change
 * nothing. State changes go through moveTo, which queues playStateChanged only when the state
 * really changes. Open sets up the reading for a path (duration, failure, cleared selection) from
 * the script fields. Play, pause and the setters act only on a loaded media that did not fail.
 */
#include "fake_player.h"

#include <QMetaObject>

#include <sstream>

namespace tracktide::test {

namespace {
// Uses the stream's default format, so 3.0 is written "3" and 2.5 "2.5".
std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

bool FakePlayer::record(const std::string& name, const std::string& argument) {
    calls.push_back(argument.empty() ? name : name + " " + argument);
    return refused.count(name) == 0;
}

std::vector<std::string> FakePlayer::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

int FakePlayer::count(const std::string& name) const {
    int n = 0;
    // The name is the text before the first space, or the whole call when it has no argument.
    for (const auto& c : calls) n += c.substr(0, c.find(' ')) == name;
    return n;
}

void FakePlayer::raise(int oldState, int newState) {
    // Queued, the handlers run only when the event loop next runs. They then read the player as it
    // is at that moment.
    QMetaObject::invokeMethod(
        this, [this, oldState, newState] { emit playStateChanged(oldState, newState); }, Qt::QueuedConnection);
}

void FakePlayer::moveTo(int newState) {
    const int old = state;
    state = newState;
    // An unchanged state raises nothing, so a stop while stopped sends no notification.
    if (old != newState) raise(old, newState);
}

void FakePlayer::finishMedia() {
    reason = StopReason::EndOfMedia;
    moveTo(Stopped);
}

bool FakePlayer::open(const std::string& path) {
    if (!record("open", path)) return false;
    // The reason Asked is kept only when this open replaces a loaded media.
    if (loaded_) reason = StopReason::Asked;
    moveTo(Stopped);
    reason = StopReason::None;
    opened = path;
    selectionStart.reset();
    selectionEnd.reset();
    const auto d = durations.find(path);
    // A per-path duration takes priority over defaultDuration, which may itself be empty.
    scriptedDuration = d != durations.end() ? std::optional<double>(d->second) : defaultDuration;
    loaded_ = true;
    failed_ = unplayable.count(path) > 0;
    // The state stays Stopped, so moveTo would not notify. The failure is raised explicitly, and
    // failed_ then blocks play and pause.
    if (failed_) {
        reason = StopReason::Error;
        scriptedDuration.reset();
        raise(Stopped, Stopped);
        return false;
    }
    return true;
}

bool FakePlayer::play() {
    if (!record("play") || !loaded_ || failed_) return false;
    moveTo(Playing);
    // Media that is empty passes through Playing to Stopped, queuing two notifications.
    if (empty.count(opened) > 0) {
        reason = StopReason::EndWithoutPlaying;
        moveTo(Stopped);
    }
    return true;
}

bool FakePlayer::pause() {
    if (!record("pause") || !loaded_ || failed_ || state == Stopped) return false;
    moveTo(Paused);
    return true;
}

bool FakePlayer::stop() {
    if (!record("stop")) return false;
    if (loaded_) reason = StopReason::Asked;
    moveTo(Stopped);
    return true;
}

bool FakePlayer::close() {
    if (!record("close")) return false;
    reason = StopReason::Asked;
    loaded_ = false;
    moveTo(Stopped);
    return true;
}

std::optional<double> FakePlayer::position() const { return scriptedPosition; }

bool FakePlayer::setPosition(double seconds) {
    if (!record("setPosition", text(seconds))) return false;
    scriptedPosition = seconds;
    return true;
}

std::optional<double> FakePlayer::duration() const { return scriptedDuration; }

bool FakePlayer::setRate(double r) {
    if (!record("setRate", text(r))) return false;
    rate = r;
    return true;
}

bool FakePlayer::setSelectionStart(double seconds) {
    if (!record("setSelectionStart", text(seconds))) return false;
    selectionStart = seconds;
    return true;
}

bool FakePlayer::setSelectionEnd(double seconds) {
    if (!record("setSelectionEnd", text(seconds))) return false;
    selectionEnd = seconds;
    return true;
}

std::optional<int> FakePlayer::volume() const { return scriptedVolume; }

bool FakePlayer::setVolume(int level) {
    // An out-of-range level is still logged but not stored.
    if (!record("setVolume", std::to_string(level)) || level < kQuietest || level > kLoudest) return false;
    scriptedVolume = level;
    return true;
}

std::optional<bool> FakePlayer::mute() const { return scriptedMute; }

bool FakePlayer::setMute(bool on) {
    if (!record("setMute", on ? "true" : "false")) return false;
    scriptedMute = on;
    return true;
}

void FakePlayer::setTracks(const MediaTracks& tracks) {
    scriptedTracks = tracks;
    emit tracksChanged();
}

bool FakePlayer::setAudioTrack(int index) {
    if (!record("setAudioTrack", std::to_string(index))) return false;
    // An index out of range is logged and refused, with no tracksChanged.
    if (index < 0 || index >= static_cast<int>(scriptedTracks.audio.size())) return false;
    scriptedTracks.audioIndex = index;
    emit tracksChanged();
    return true;
}

bool FakePlayer::setSubtitles(SubtitleChoice choice) {
    // choice.source indexes this table, so it must be 0, 1 or 2.
    static const char* const sources[] = {"off", "stream", "file"};
    if (!record("setSubtitles", std::string(sources[choice.source]) + " " + std::to_string(choice.index)))
        return false;
    scriptedTracks.subtitles = choice;
    emit tracksChanged();
    return true;
}

// This call is only logged; the tracks and signals are untouched.
bool FakePlayer::addSubtitleFile(const std::string& path) { return record("addSubtitleFile", path); }

}  // namespace tracktide::test
