#pragma once
// Internal to the engine: turns decoded pictures into what the video area
// paints.

#include <gst/video/video.h>

#include <QImage>
#include <QSize>

struct SwsContext;

namespace tracktide {

// Scales and converts a decoded picture to an RGB32 image in one pass, at
// the size it is shown: fitted into the area with the picture's proportions
// (its pixel aspect ratio applied), borders left to the painter. Reads the
// decoders' own formats directly, so no full-size frame is ever converted.
// libswscale does the work; one instance serves one stream at a time.
class FrameScaler {
public:
    FrameScaler() = default;
    ~FrameScaler();
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // The raw formats it reads, as caps for the sink; others are converted
    // to one of them upstream.
    static GstCaps* readableCaps();
    // The picture's size fitted into `area` (its own display size when the
    // area is empty), its width made a multiple of kPictureWidthStep.
    static QSize fittedSize(const GstVideoInfo& info, QSize area);

    // The frame fitted into `area`; a null image when the sample holds no
    // readable picture.
    QImage scale(GstSample* sample, QSize area);

private:
    // What the context was made for; a frame that differs makes a new one.
    struct Setup {
        int width = 0;
        int height = 0;
        int pixels = -1;  // libswscale's pixel format
        QSize size;
        GstVideoColorMatrix matrix = GST_VIDEO_COLOR_MATRIX_UNKNOWN;
        GstVideoColorRange range = GST_VIDEO_COLOR_RANGE_UNKNOWN;
        bool operator==(const Setup&) const = default;
    };

    SwsContext* context_ = nullptr;
    Setup setup_;
};

}  // namespace tracktide
