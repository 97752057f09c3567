#pragma once
// Internal to the engine: one playbin with its bus watch and video output.

#include "playback/audio_output.h"

#include <gst/gst.h>

#include <QImage>
#include <QObject>
#include <QSize>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace tracktide {

class PictureRelay;

class Pipeline : public QObject {
    Q_OBJECT

public:
    Pipeline(AudioOutput audio, std::function<void(GstMessage*)> onMessage,
             std::function<void(const QImage&)> onFrame);
    // Brings the pipeline to NULL unless it was abandoned.
    ~Pipeline() override;
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    bool valid() const { return playbin_ != nullptr; }
    GstElement* playbin() const { return playbin_; }

    // Changes the state on a helper thread and waits at most `limit` for the
    // call to return. On time-out the pipeline is abandoned: the helper
    // finishes (and takes it down to NULL) whenever it can, and this object
    // must be replaced. Returns the call's result, or nothing on time-out.
    std::optional<GstStateChangeReturn> changeState(GstState target, std::chrono::milliseconds limit);
    // Down to READY or NULL; whether the change completed in time.
    bool bringDown(GstState target, std::chrono::milliseconds limit) {
        const auto result = changeState(target, limit);
        return result.has_value();
    }
    bool abandoned() const { return abandoned_; }

    // The video area's size in device pixels (frames are fitted into it,
    // keeping their proportions; an empty size: the media's own) and whether
    // it can be seen (while it cannot, only key frames are decoded and no
    // picture is made). True when it shows again after frames were skipped:
    // the picture catches up only at the next key frame, or after a seek.
    bool setVideoOutput(QSize size, bool shown);

    // Discards every message waiting on the bus and any frame not yet shown:
    // after a stop, nothing of what played before may arrive.
    void discardPending();
    // Takes the text of the first error waiting on the bus, if any.
    std::string takeError();

private:
    void dispatchBus();
    void deliverFrame();

    GstElement* playbin_ = nullptr;
    GstBus* bus_ = nullptr;
    QSocketNotifier* busNotifier_ = nullptr;
    std::shared_ptr<PictureRelay> pictures_;
    std::function<void(GstMessage*)> onMessage_;
    std::function<void(const QImage&)> onFrame_;
    bool abandoned_ = false;
};

}  // namespace tracktide
