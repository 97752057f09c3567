#pragma once
// Internal to the engine: the end of the video branch.

#include "playback/frame_scaler.h"
#include "playback/gst_handle.h"

#include <gst/gst.h>

#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace tracktide {

// Between the video sink's streaming thread and the Qt thread: pictures are
// fitted to the video area as they arrive, and only the newest one waits to
// be taken, with one wake-up posted until it is. Nothing is made while the
// area cannot be seen; frames still reach the sink then, which keeps the
// decoder to the clock.
class PictureRelay {
public:
    // `wake` runs on a streaming thread.
    explicit PictureRelay(std::function<void()> wake) : wake_(std::move(wake)) {}

    // The area's size in device pixels (empty: the media's own) and whether
    // it can be seen.
    void setArea(QSize size, bool shown);
    // The newest picture not yet taken, or a null image.
    QImage take();
    // After this, `wake` is never called again.
    void stopWaking();

    // On the streaming thread: fits the sample's picture.
    void offer(SampleHandle sample);

    // Before the video decoder, on its streaming thread: whether a
    // compressed frame goes on to be decoded. While the area cannot be seen
    // only key frames are, so that a minimised window costs little more than
    // the sound; once it can be seen again, frames that depend on skipped
    // ones are left out until the next key frame. The first frame after a
    // new segment always passes, so that the sink can preroll.
    bool decodes(const GstBuffer* compressed);
    void newSegment() {
        segmentStarted_ = true;
        skipped_ = false;
    }
    // Whether frames were skipped since this was last asked; clears it. A
    // seek to where playback is then brings the picture back at once.
    bool takeSkipped() { return skipped_.exchange(false); }

private:
    std::mutex mutex_;
    std::function<void()> wake_;
    QImage latest_;
    bool posted_ = false;
    QSize area_;

    std::mutex scalerMutex_;
    FrameScaler scaler_;

    std::atomic<bool> hidden_{false};
    std::atomic<bool> awaitingKeyFrame_{false};
    std::atomic<bool> segmentStarted_{true};
    std::atomic<bool> skipped_{false};
};

// Gives every video decoder playbin makes a probe that asks `relay` which
// compressed frames to decode.
void gateVideoDecoders(GstElement* playbin, const std::shared_ptr<PictureRelay>& relay);

// The video sink for playbin: raw frames in any format, converted only when
// the scaler cannot read them, handed to `relay`. Floating; null when
// GStreamer lacks an element for it.
GstElement* makePictureSink(const std::shared_ptr<PictureRelay>& relay);

}  // namespace tracktide
