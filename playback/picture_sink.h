#pragma once
// Internal to the engine: the end of the video branch.

#include "playback/frame_scaler.h"

#include <gst/gst.h>

#include <QImage>
#include <QSize>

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

    // On the streaming thread: fits the sample's picture; takes the sample.
    void offer(GstSample* sample);

private:
    std::mutex mutex_;
    std::function<void()> wake_;
    QImage latest_;
    bool posted_ = false;
    QSize area_;
    bool shown_ = true;

    std::mutex scalerMutex_;
    FrameScaler scaler_;
};

// The video sink for playbin: raw frames in any format, converted only when
// the scaler cannot read them, handed to `relay`. Floating; null when
// GStreamer lacks an element for it.
GstElement* makePictureSink(const std::shared_ptr<PictureRelay>& relay);

}  // namespace tracktide
