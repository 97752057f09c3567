// The engine's audio and subtitle tracks: subtitle files found beside the
// media, the streams inside it, and the choices kept for the load.
#include "gst_engine.h"

#include "gst_handle.h"
#include "gst_pipeline.h"
#include "subtitle_finder.h"

#include "core/media_types.h"

#include <QTemporaryFile>

#include <algorithm>

namespace tracktide {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

TrackLabel toLabel(const Pipeline::StreamLabel& label) { return {fromUtf8(label.language), fromUtf8(label.title)}; }

}  // namespace

GstElement* GstEngine::findElement(const char* name) const { return pipeline_ ? pipeline_->find(name) : nullptr; }

void GstEngine::forgetTracks() {
    ++trackLoad_;
    const bool hadAny = !(tracks_ == MediaTracks{});
    tracks_ = {};
    subtitleCopies_.clear();
    loadedSubtitleFile_ = -1;
    chosenAudio_.reset();
    subtitlesChosen_ = false;
    externalText_ = -1;
    offeredFile_.reset();
    videoStreams_ = 0;
    reloadPending_ = false;
    withSubtitles_ = false;
    if (pipeline_ && pipeline_->valid()) {
        pipeline_->setSubtitleUri({});
        pipeline_->loadWithSubtitles(false);
    }
    if (hadAny) QMetaObject::invokeMethod(this, &Player::tracksChanged, Qt::QueuedConnection);
}

void GstEngine::findSubtitlesFor(const std::string& path) {
    tracks_.media = path;
    // Subtitles go with a picture: a file named as sound alone needs no
    // search of its folder (a folder of an album, or of thousands of files).
    if (isSoundName(path)) return;
    if (!subtitleFinder_)
        subtitleFinder_ = std::make_unique<SubtitleFinder>(
            [this](quint64 token, bool named, std::vector<PreparedSubtitles> files) {
                onSubtitlesFound(token, named, std::move(files));
            });
    subtitleFinder_->findBeside(trackLoad_, path);
}

bool GstEngine::addSubtitleFile(const std::string& path) {
    if (!loaded_ || failed_ || path.empty() || path.find('\0') != std::string::npos || !subtitleFinder_)
        return false;
    subtitleFinder_->read(trackLoad_, path);
    return true;
}

void GstEngine::onSubtitlesFound(quint64 token, bool named, std::vector<PreparedSubtitles> files) {
    if (token != trackLoad_ || !loaded_) return;  // an earlier load's
    MediaTracks next = tracks_;
    int last = -1;
    for (PreparedSubtitles& found : files) {
        auto& list = next.subtitleFiles;
        auto at = std::find_if(list.begin(), list.end(),
                               [&found](const SubtitleFile& file) { return file.path == found.file.path; });
        // A file named again is read again: it may have been mended since.
        if (at == list.end()) {
            list.push_back(found.file);
            subtitleCopies_.push_back(found.copy);
            last = static_cast<int>(list.size()) - 1;
        } else {
            last = static_cast<int>(at - list.begin());
            if (last == loadedSubtitleFile_) loadedSubtitleFile_ = -1;  // its new copy must be loaded
            *at = found.file;
            subtitleCopies_[static_cast<size_t>(last)] = found.copy;
        }
        if (!named && !offeredFile_ && found.file.readable()) offeredFile_ = last;
    }
    if (named && last >= 0 && next.subtitleFiles[static_cast<size_t>(last)].readable()) {
        subtitlesChosen_ = true;
        offeredFile_.reset();
        next.subtitles = {SubtitleChoice::File, last};
    }
    changeTracks(next);
    if (prerolled_) takeOfferedFile();
    applySubtitleChoice();
}

// A file found beside the media shows unless the user chose otherwise, once
// the media is known to have a picture to draw it on.
void GstEngine::takeOfferedFile() {
    if (!offeredFile_ || subtitlesChosen_) return;
    if (videoStreams_ > 0) {
        subtitlesChosen_ = true;
        MediaTracks next = tracks_;
        next.subtitles = {SubtitleChoice::File, *offeredFile_};
        changeTracks(next);
    }
    offeredFile_.reset();
}

bool GstEngine::setAudioTrack(int index) {
    if (!loaded_ || failed_ || index < 0 || index >= static_cast<int>(tracks_.audio.size())) return false;
    chosenAudio_ = index;
    if (prerolled_) {
        if (!pipeline_->setCurrentAudio(index)) return false;
        flushSoundOnItsWay();
    }
    MediaTracks next = tracks_;
    next.audioIndex = index;
    changeTracks(next);
    return true;
}

bool GstEngine::setSubtitles(SubtitleChoice choice) {
    if (!loaded_ || failed_) return false;
    switch (choice.source) {
    case SubtitleChoice::Off:
        choice.index = -1;
        break;
    case SubtitleChoice::Stream:
        if (choice.index < 0 || choice.index >= static_cast<int>(tracks_.subtitleStreams.size())) return false;
        break;
    case SubtitleChoice::File:
        if (choice.index < 0 || choice.index >= static_cast<int>(tracks_.subtitleFiles.size()) ||
            !tracks_.subtitleFiles[static_cast<size_t>(choice.index)].readable())
            return false;
        break;
    }
    subtitlesChosen_ = true;
    offeredFile_.reset();
    MediaTracks next = tracks_;
    next.subtitles = choice;
    changeTracks(next);
    applySubtitleChoice();
    return true;
}

void GstEngine::applySubtitleChoice() {
    if (!pipeline_ || !pipeline_->valid()) return;
    const SubtitleChoice choice = tracks_.subtitles;
    if (choice.source == SubtitleChoice::File && choice.index != loadedSubtitleFile_) {
        loadSubtitleFile(choice.index);
        return;
    }
    if (choice.source != SubtitleChoice::Off && !withSubtitles_) {
        reloadWithSubtitles();
        return;
    }
    if (!prerolled_) return;  // applied once the streams are known
    pipeline_->showText(choice.source != SubtitleChoice::Off);
    if (choice.source == SubtitleChoice::Stream) {
        const int stream = externalText_ >= 0 && choice.index >= externalText_ ? choice.index + 1 : choice.index;
        pipeline_->setCurrentText(stream);
    } else if (choice.source == SubtitleChoice::File && externalText_ >= 0) {
        pipeline_->setCurrentText(externalText_);
    }
}

std::string GstEngine::subtitleUri() const {
    if (loadedSubtitleFile_ < 0) return {};
    const auto& copy = subtitleCopies_[static_cast<size_t>(loadedSubtitleFile_)];
    if (!copy) return {};
    const GCharHandle uri{gst_filename_to_uri(QFile::encodeName(copy->fileName()).constData(), nullptr)};
    return uri ? uri.get() : "";
}

void GstEngine::applySubtitleUri() {
    if (!pipeline_ || !pipeline_->valid()) return;
    // playbin takes a subtitle file only with a media URI set anew.
    if (loaded_) pipeline_->setUri(uri_);
    pipeline_->setSubtitleUri(subtitleUri());
    pipeline_->loadWithSubtitles(withSubtitles_);
}

// A subtitle file joins the media only as it loads: loads it again where
// playback is, keeping its play state without telling anyone.
void GstEngine::loadSubtitleFile(int index) {
    loadedSubtitleFile_ = index;
    externalText_ = -1;
    reloadWithSubtitles();
}

void GstEngine::reloadWithSubtitles() {
    withSubtitles_ = true;
    reloadPending_ = true;
    applySubtitleUri();
    // Not from inside the handling of a bus message: queued.
    QMetaObject::invokeMethod(
        this, [this, load = trackLoad_] { if (load == trackLoad_) reloadWhereItIs(); }, Qt::QueuedConnection);
}

void GstEngine::reloadWhereItIs() {
    reloadPending_ = false;
    if (!loaded_ || failed_ || !pipelineUp_) return;  // stopped: the next Play loads it
    const auto at = position();
    const bool resume = wantPlay_ || state_ == Playing;
    const auto playedFrom = playedFrom_;
    bringDownTo(GST_STATE_READY);
    if (!pipeline_->valid()) return;
    applySubtitleUri();
    startAt_ = at;
    wantPlay_ = resume;
    if (preroll()) playedFrom_ = playedFrom;
}

void GstEngine::refreshTracks() {
    const Pipeline::StreamCounts counts = pipeline_->streams();
    videoStreams_ = counts.video;
    MediaTracks next = tracks_;
    const std::string uri = subtitleUri();
    externalText_ = uri.empty() ? -1 : pipeline_->textStreamFrom(uri);
    if (!uri.empty() && !reloadPending_ && externalText_ < 0) {
        // GStreamer could not parse it: playbin dropped it and plays on.
        next.subtitleFiles[static_cast<size_t>(loadedSubtitleFile_)].reason = "not in a subtitle format Tracktide reads";
        if (next.subtitles == SubtitleChoice{SubtitleChoice::File, loadedSubtitleFile_}) next.subtitles = {};
        loadedSubtitleFile_ = -1;
        pipeline_->setSubtitleUri({});
    }
    next.audio.clear();
    for (int i = 0; i < counts.audio; ++i) next.audio.push_back(toLabel(pipeline_->audioLabel(i)));
    next.subtitleStreams.clear();
    for (int i = 0; i < counts.text; ++i)
        if (i != externalText_) next.subtitleStreams.push_back(toLabel(pipeline_->textLabel(i)));
    if (chosenAudio_ && *chosenAudio_ < counts.audio && pipeline_->currentAudio() != *chosenAudio_)
        pipeline_->setCurrentAudio(*chosenAudio_);
    next.audioIndex = counts.audio > 0 ? pipeline_->currentAudio() : -1;
    changeTracks(next);
    takeOfferedFile();
    applySubtitleChoice();
}

void GstEngine::changeTracks(const MediaTracks& tracks) {
    if (tracks == tracks_) return;
    tracks_ = tracks;
    QMetaObject::invokeMethod(this, &Player::tracksChanged, Qt::QueuedConnection);
}

}  // namespace tracktide
