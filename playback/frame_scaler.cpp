/*
 * Converts decoded GStreamer video frames into RGB32 QImages at the video area's size, in one
 * libswscale pass. kReadable lists the raw formats read directly; readableCaps offers them to the
 * sink, and each frame's format is looked up in it. scale takes the target size from fittedSize
 * and rebuilds the scaler context only when the source size, format, target size or colorimetry
 * changes. It then maps the frame, hands libswscale its planes with strides that skip rows, and
 * writes straight into a newly allocated image.
 */
#include "frame_scaler.h"

#include "picture_width.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tracktide {

namespace {

// How libswscale reads one of GStreamer's raw formats. Planar YUV is handed
// over component by component (Y, U, V), which also covers formats that
// store V before U; everything else plane by plane. An alpha channel is
// ignored: the picture is painted opaque.
struct Readable {
    GstVideoFormat format;
    AVPixelFormat pixels;
    bool byComponent;
};

// Formats with alpha map to libswscale's padded or alpha-free forms (RGBA to RGB0, GBRA to GBRP),
// so the alpha is skipped. YV12 maps to YUV420P because its components are fetched in Y, U, V
// order.
constexpr std::array kReadable{
    Readable{GST_VIDEO_FORMAT_I420, AV_PIX_FMT_YUV420P, true},
    Readable{GST_VIDEO_FORMAT_YV12, AV_PIX_FMT_YUV420P, true},
    Readable{GST_VIDEO_FORMAT_NV12, AV_PIX_FMT_NV12, false},
    Readable{GST_VIDEO_FORMAT_NV21, AV_PIX_FMT_NV21, false},
    Readable{GST_VIDEO_FORMAT_NV16, AV_PIX_FMT_NV16, false},
    Readable{GST_VIDEO_FORMAT_NV24, AV_PIX_FMT_NV24, false},
    Readable{GST_VIDEO_FORMAT_Y41B, AV_PIX_FMT_YUV411P, true},
    Readable{GST_VIDEO_FORMAT_Y42B, AV_PIX_FMT_YUV422P, true},
    Readable{GST_VIDEO_FORMAT_Y444, AV_PIX_FMT_YUV444P, true},
    Readable{GST_VIDEO_FORMAT_A420, AV_PIX_FMT_YUV420P, true},
    Readable{GST_VIDEO_FORMAT_I420_10LE, AV_PIX_FMT_YUV420P10LE, true},
    Readable{GST_VIDEO_FORMAT_I422_10LE, AV_PIX_FMT_YUV422P10LE, true},
    Readable{GST_VIDEO_FORMAT_Y444_10LE, AV_PIX_FMT_YUV444P10LE, true},
    Readable{GST_VIDEO_FORMAT_I420_12LE, AV_PIX_FMT_YUV420P12LE, true},
    Readable{GST_VIDEO_FORMAT_I422_12LE, AV_PIX_FMT_YUV422P12LE, true},
    Readable{GST_VIDEO_FORMAT_Y444_12LE, AV_PIX_FMT_YUV444P12LE, true},
    Readable{GST_VIDEO_FORMAT_Y444_16LE, AV_PIX_FMT_YUV444P16LE, true},
    Readable{GST_VIDEO_FORMAT_P010_10LE, AV_PIX_FMT_P010LE, false},
    Readable{GST_VIDEO_FORMAT_P016_LE, AV_PIX_FMT_P016LE, false},
    Readable{GST_VIDEO_FORMAT_YUY2, AV_PIX_FMT_YUYV422, false},
    Readable{GST_VIDEO_FORMAT_YVYU, AV_PIX_FMT_YVYU422, false},
    Readable{GST_VIDEO_FORMAT_UYVY, AV_PIX_FMT_UYVY422, false},
    Readable{GST_VIDEO_FORMAT_GRAY8, AV_PIX_FMT_GRAY8, false},
    Readable{GST_VIDEO_FORMAT_GRAY16_LE, AV_PIX_FMT_GRAY16LE, false},
    Readable{GST_VIDEO_FORMAT_RGB, AV_PIX_FMT_RGB24, false},
    Readable{GST_VIDEO_FORMAT_BGR, AV_PIX_FMT_BGR24, false},
    Readable{GST_VIDEO_FORMAT_RGBx, AV_PIX_FMT_RGB0, false},
    Readable{GST_VIDEO_FORMAT_BGRx, AV_PIX_FMT_BGR0, false},
    Readable{GST_VIDEO_FORMAT_xRGB, AV_PIX_FMT_0RGB, false},
    Readable{GST_VIDEO_FORMAT_xBGR, AV_PIX_FMT_0BGR, false},
    Readable{GST_VIDEO_FORMAT_RGBA, AV_PIX_FMT_RGB0, false},
    Readable{GST_VIDEO_FORMAT_BGRA, AV_PIX_FMT_BGR0, false},
    Readable{GST_VIDEO_FORMAT_ARGB, AV_PIX_FMT_0RGB, false},
    Readable{GST_VIDEO_FORMAT_ABGR, AV_PIX_FMT_0BGR, false},
    Readable{GST_VIDEO_FORMAT_GBR, AV_PIX_FMT_GBRP, false},
    Readable{GST_VIDEO_FORMAT_GBRA, AV_PIX_FMT_GBRP, false},
    Readable{GST_VIDEO_FORMAT_GBR_10LE, AV_PIX_FMT_GBRP10LE, false},
    Readable{GST_VIDEO_FORMAT_GBR_12LE, AV_PIX_FMT_GBRP12LE, false},
};

// A format that is not in the table gives null, and scale then returns a null image.
const Readable* readable(GstVideoFormat format) {
    for (const Readable& r : kReadable)
        if (r.format == format) return &r;
    return nullptr;
}

// QImage's RGB32 is 0xffRRGGBB in native byte order.
constexpr AVPixelFormat kImagePixels =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

// Any matrix not named here, including unknown ones, uses the BT.601 coefficients.
int coefficientsOf(GstVideoColorMatrix matrix) {
    switch (matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT709: return SWS_CS_ITU709;
    case GST_VIDEO_COLOR_MATRIX_FCC: return SWS_CS_FCC;
    case GST_VIDEO_COLOR_MATRIX_SMPTE240M: return SWS_CS_SMPTE240M;
    case GST_VIDEO_COLOR_MATRIX_BT2020: return SWS_CS_BT2020;
    default: return SWS_CS_ITU601;
    }
}

// Rows start on 64-byte boundaries, which libswscale's vector code wants.
QImage blankImage(QSize size) {
    // A width of 100 gives 400 bytes, rounded up to a 448-byte stride. The image frees the buffer
    // with std::free, and a failed allocation gives a null image.
    const qsizetype stride = (qsizetype(size.width()) * 4 + 63) / 64 * 64;
    void* pixels = std::aligned_alloc(64, stride * size.height());
    if (!pixels) return {};
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), stride, QImage::Format_RGB32, std::free,
                  pixels);
}

}  // namespace

FrameScaler::~FrameScaler() { sws_freeContext(context_); }

GstCaps* FrameScaler::readableCaps() {
    GValue formats = G_VALUE_INIT;
    g_value_init(&formats, GST_TYPE_LIST);
    for (const Readable& r : kReadable) {
        GValue name = G_VALUE_INIT;
        g_value_init(&name, G_TYPE_STRING);
        g_value_set_static_string(&name, gst_video_format_to_string(r.format));
        gst_value_list_append_and_take_value(&formats, &name);
    }
    GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
    gst_caps_set_value(caps, "format", &formats);
    // gst_caps_set_value copies the list, so the local value is unset afterwards.
    g_value_unset(&formats);
    return caps;
}

QSize FrameScaler::fittedSize(const GstVideoInfo& info, QSize area) {
    QSize own(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    // A zero width or height gives an empty size, which scale treats as unreadable.
    if (own.isEmpty()) return {};
    // A 720×576 picture with a 16:15 pixel ratio becomes 768×576; a ratio below 1 lengthens the
    // height instead.
    const int parN = GST_VIDEO_INFO_PAR_N(&info);
    const int parD = GST_VIDEO_INFO_PAR_D(&info);
    // Stretched rather than squeezed: no detail is lost before fitting.
    if (parN > parD && parD > 0)
        own.setWidth(qRound(double(own.width()) * parN / parD));
    else if (parD > parN && parN > 0)
        own.setHeight(qRound(double(own.height()) * parD / parN));
    // Fits the picture inside the area and keeps its proportions: 768×576 in a 400×400 area gives
    // 400×300.
    QSize fitted = area.isEmpty() ? own : own.scaled(area, Qt::KeepAspectRatio);
    // The width is cut down to a multiple of kPictureWidthStep and the height is recomputed from
    // the adjusted proportions; a width of one step or less stays as it is.
    if (fitted.width() > kPictureWidthStep) {
        const int width = fitted.width() / kPictureWidthStep * kPictureWidthStep;
        fitted = QSize(width, qRound(double(width) * own.height() / own.width()));
    }
    // Never smaller than 1×1, so a very thin picture still yields an image.
    return fitted.expandedTo(QSize(1, 1));
}

QImage FrameScaler::scale(GstSample* sample, QSize area) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return {};
    const Readable* source = readable(GST_VIDEO_INFO_FORMAT(&info));
    const QSize size = fittedSize(info, area);
    if (!source || size.isEmpty()) return {};

    // Shrinking by 2 or more, only every step-th row is read: libswscale
    // filters every row it is given, and reading a large frame's rows from
    // memory costs more than scaling them. Chroma rows of 4:2:0 media are
    // taken at the same step, which keeps them with their luma rows.
    const int rowStep = std::max(1, GST_VIDEO_INFO_HEIGHT(&info) / size.height());
    // A 2160-row frame shown 540 rows high gives rowStep 4 and a source height of 540; a 1080-row
    // frame shown 720 high gives a step of 1.
    const Setup wanted{GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info) / rowStep, source->pixels, size,
                       info.colorimetry.matrix, info.colorimetry.range};
    // Any change in these values frees the old context before a new one is made.
    if (!context_ || !(wanted == setup_)) {
        sws_freeContext(context_);
        // Fast bilinear: a quarter of the cost of the filtered scalers, and at
        // the sizes a video area has, the difference hardly shows.
        context_ = sws_getContext(wanted.width, wanted.height, source->pixels, size.width(), size.height(),
                                  kImagePixels, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        // On failure context_ stays null, so the next frame tries again.
        if (!context_) return {};
        setup_ = wanted;
        if (GST_VIDEO_INFO_IS_YUV(&info)) {
            const int* coefficients = sws_getCoefficients(coefficientsOf(wanted.matrix));
            // The source coefficients and range follow the frame's colorimetry. The output gets
            // the default coefficients at full range, brightness 0, and contrast and saturation of
            // 1<<16, which is unity in 16.16 fixed point. RGB sources keep libswscale's defaults.
            const int fullRange = wanted.range == GST_VIDEO_COLOR_RANGE_0_255 ? 1 : 0;
            sws_setColorspaceDetails(context_, coefficients, fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                                     1 << 16, 1 << 16);
        }
    }

    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return {};
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    // Component mode passes at most three components, which drops A420's alpha; plane mode passes
    // every plane.
    const int count = source->byComponent ? int(std::min(3u, GST_VIDEO_FRAME_N_COMPONENTS(&frame)))
                                          : int(GST_VIDEO_FRAME_N_PLANES(&frame));
    for (int i = 0; i < count && i < 4; ++i) {
        planes[i] = static_cast<const uint8_t*>(source->byComponent ? GST_VIDEO_FRAME_COMP_DATA(&frame, i)
                                                                    : GST_VIDEO_FRAME_PLANE_DATA(&frame, i));
        // Multiplying each stride by rowStep makes libswscale step over the skipped rows.
        strides[i] = rowStep * (source->byComponent ? GST_VIDEO_FRAME_COMP_STRIDE(&frame, i)
                                                    : GST_VIDEO_FRAME_PLANE_STRIDE(&frame, i));
    }
    QImage image = blankImage(size);
    if (!image.isNull()) {
        uint8_t* target[4] = {image.bits(), nullptr, nullptr, nullptr};
        const int targetStrides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        // The single slice starts at row 0 and covers all wanted.height rows; a result of 0 or
        // less leaves a null image.
        if (sws_scale(context_, planes, strides, 0, wanted.height, target, targetStrides) <= 0) image = QImage();
    }
    // The frame is unmapped on every path after a successful map, including a failed allocation or
    // scale.
    gst_video_frame_unmap(&frame);
    return image;
}

}  // namespace tracktide
