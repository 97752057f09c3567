#include "playback/frame_scaler.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <string>

namespace tracktide {
namespace {

class GstOnce : public ::testing::Environment {
public:
    void SetUp() override { gst_init(nullptr, nullptr); }
};
const auto* const gstOnce = ::testing::AddGlobalTestEnvironment(new GstOnce);

// A picture in four quadrants: red, green / blue, light grey. The grey
// tells the colour ranges apart: read with the wrong one it is 15 off.
const QColor kQuadrants[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(220, 220, 220)};

GstCaps* capsOf(const char* format, int width, int height, int parN = 1, int parD = 1,
               const char* colorimetry = nullptr) {
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, format, "width", G_TYPE_INT, width,
                                        "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, 30, 1,
                                        "pixel-aspect-ratio", GST_TYPE_FRACTION, parN, parD, nullptr);
    if (colorimetry) gst_caps_set_simple(caps, "colorimetry", G_TYPE_STRING, colorimetry, nullptr);
    return caps;
}

// The four quadrants in `format`, converted by GStreamer's own converter.
GstSample* quadrantSample(const char* format, int width, int height, const char* colorimetry = nullptr) {
    GstVideoInfo bgrx;
    GstCaps* sourceCaps = capsOf("BGRx", width, height);
    gst_video_info_from_caps(&bgrx, sourceCaps);
    gst_caps_unref(sourceCaps);
    GstBuffer* source = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&bgrx), nullptr);
    GstMapInfo map;
    gst_buffer_map(source, &map, GST_MAP_WRITE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor& c = kQuadrants[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            guint8* p = map.data + y * GST_VIDEO_INFO_PLANE_STRIDE(&bgrx, 0) + x * 4;
            p[0] = c.blue(), p[1] = c.green(), p[2] = c.red(), p[3] = 255;
        }
    gst_buffer_unmap(source, &map);

    GstCaps* caps = capsOf(format, width, height, 1, 1, colorimetry);
    GstVideoInfo target;
    gst_video_info_from_caps(&target, caps);
    GstBuffer* converted = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&target), nullptr);
    GstVideoFrame in, out;
    gst_video_frame_map(&in, &bgrx, source, GST_MAP_READ);
    gst_video_frame_map(&out, &target, converted, GST_MAP_WRITE);
    GstVideoConverter* converter = gst_video_converter_new(&bgrx, &target, nullptr);
    gst_video_converter_frame(converter, &in, &out);
    gst_video_converter_free(converter);
    gst_video_frame_unmap(&out);
    gst_video_frame_unmap(&in);
    gst_buffer_unref(source);
    GstSample* sample = gst_sample_new(converted, caps, nullptr, nullptr);
    gst_buffer_unref(converted);
    gst_caps_unref(caps);
    return sample;
}

// Close enough to tell a wrong colour matrix or range from rounding.
void expectNear(const QColor& seen, const QColor& wanted, const std::string& where) {
    const int tolerance = 12;
    EXPECT_NEAR(seen.red(), wanted.red(), tolerance) << where << " " << seen.name().toStdString();
    EXPECT_NEAR(seen.green(), wanted.green(), tolerance) << where << " " << seen.name().toStdString();
    EXPECT_NEAR(seen.blue(), wanted.blue(), tolerance) << where << " " << seen.name().toStdString();
}

struct FormatCase {
    const char* format;
    bool grey = false;                  // only the brightness survives
    const char* colorimetry = nullptr;  // the size's default when none
};

class EveryReadableFormat : public ::testing::TestWithParam<FormatCase> {};

// Each format's planes, their order and its colour matrix: a mistake shows
// as a wrong colour in some quadrant.
TEST_P(EveryReadableFormat, IsScaledWithItsColoursAndOpaque) {
    GstSample* sample = quadrantSample(GetParam().format, 128, 96, GetParam().colorimetry);
    FrameScaler scaler;
    const QImage image = scaler.scale(sample, QSize(64, 48));
    gst_sample_unref(sample);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    const QPoint centres[4] = {{16, 12}, {48, 12}, {16, 36}, {48, 36}};
    for (int q = 0; q < 4; ++q) {
        const QRgb pixel = image.pixel(centres[q]);
        // RGB32 must hold 0xff in its unused byte; pixel() would hide it.
        const QRgb stored = reinterpret_cast<const QRgb*>(image.constScanLine(centres[q].y()))[centres[q].x()];
        EXPECT_EQ(qAlpha(stored), 255) << "quadrant " << q;
        const QColor& wanted = kQuadrants[q];
        if (GetParam().grey) {
            const auto luma = [](QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); };
            EXPECT_NEAR(qRed(pixel), luma(wanted.rgb()), 12) << "quadrant " << q;
            EXPECT_EQ(qRed(pixel), qBlue(pixel)) << "quadrant " << q;
        } else {
            expectNear(QColor(pixel), wanted, "quadrant " + std::to_string(q));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryReadableFormat,
                         ::testing::Values(FormatCase{"I420"}, FormatCase{"I420", false, "bt709"},
                                           FormatCase{"I420", false, "1:4:0:0"}, FormatCase{"YV12"}, FormatCase{"NV12"},
                                           FormatCase{"NV21"}, FormatCase{"Y42B"}, FormatCase{"Y444"},
                                           FormatCase{"A420"}, FormatCase{"I420_10LE"}, FormatCase{"Y444_10LE"},
                                           FormatCase{"P010_10LE"}, FormatCase{"YUY2"}, FormatCase{"UYVY"},
                                           FormatCase{"RGB"}, FormatCase{"BGRx"}, FormatCase{"RGBA"},
                                           FormatCase{"ARGB"}, FormatCase{"GBR"}, FormatCase{"GRAY8", true}),
                         [](const auto& info) {
                             const char* colorimetry = info.param.colorimetry;
                             std::string name = std::string(info.param.format) + (colorimetry ? "_" + std::string(colorimetry) : "");
                             std::replace(name.begin(), name.end(), ':', '_');
                             return name;
                         });

TEST(FrameScaler, ReadableCapsListEveryFormatItReads) {
    GstCaps* readable = FrameScaler::readableCaps();
    for (const char* format : {"I420", "NV12", "Y444_10LE", "BGRx", "GRAY8"}) {
        GstCaps* one = capsOf(format, 64, 48);
        EXPECT_TRUE(gst_caps_can_intersect(readable, one)) << format;
        gst_caps_unref(one);
    }
    GstCaps* v210 = capsOf("v210", 64, 48);
    EXPECT_FALSE(gst_caps_can_intersect(readable, v210)) << "left to the converter upstream";
    gst_caps_unref(v210);
    gst_caps_unref(readable);
}

struct FitCase {
    const char* name;
    QSize picture;
    int parN, parD;
    QSize area;
    QSize fitted;
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, KeepsTheProportionsWithAWidthOfWholeSteps) {
    const FitCase& c = GetParam();
    GstCaps* caps = capsOf("I420", c.picture.width(), c.picture.height(), c.parN, c.parD);
    GstVideoInfo info;
    ASSERT_TRUE(gst_video_info_from_caps(&info, caps));
    gst_caps_unref(caps);
    EXPECT_EQ(FrameScaler::fittedSize(info, c.area), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fitting,
    ::testing::Values(
        // 389x219 exactly; the width down to 384, the height kept in proportion.
        FitCase{"wide_into_the_window", {1280, 720}, 1, 1, {389, 245}, {384, 216}},
        FitCase{"already_whole_steps", {320, 240}, 1, 1, {200, 150}, {200, 150}},
        FitCase{"small_media_grown", {320, 240}, 1, 1, {800, 600}, {800, 600}},
        FitCase{"tall_into_wide", {1080, 1920}, 1, 1, {400, 300}, {168, 299}},
        // 720x576 at 16:15 shows as 768x576.
        FitCase{"wide_pixels", {720, 576}, 16, 15, {400, 400}, {400, 300}},
        // 640x480 at 1:2 shows as 640x960.
        FitCase{"narrow_pixels", {640, 480}, 1, 2, {400, 300}, {200, 300}},
        FitCase{"no_area_yet", {1280, 720}, 1, 1, {}, {1280, 720}},
        FitCase{"tiny_area", {1280, 720}, 1, 1, {7, 7}, {7, 3}},
        FitCase{"sliver", {1280, 720}, 1, 1, {1000, 1}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameScaler, SamplesItCannotReadGiveNoPicture) {
    FrameScaler scaler;
    GstSample* unreadable = quadrantSample("v210", 64, 48);
    EXPECT_TRUE(scaler.scale(unreadable, QSize(32, 24)).isNull());
    gst_sample_unref(unreadable);

    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, 16, nullptr);
    GstSample* noCaps = gst_sample_new(buffer, nullptr, nullptr, nullptr);
    EXPECT_TRUE(scaler.scale(noCaps, QSize(32, 24)).isNull());
    gst_sample_unref(noCaps);

    // Caps that promise more than the buffer holds.
    GstCaps* caps = capsOf("I420", 64, 48);
    GstSample* shortBuffer = gst_sample_new(buffer, caps, nullptr, nullptr);
    EXPECT_TRUE(scaler.scale(shortBuffer, QSize(32, 24)).isNull());
    gst_sample_unref(shortBuffer);
    gst_caps_unref(caps);
    gst_buffer_unref(buffer);
}

// One scaler serves a stream whose size, format and area change under it,
// and odd sizes that do not divide evenly into chroma planes.
TEST(FrameScaler, FollowsChangesOfSizeFormatAndArea) {
    FrameScaler scaler;
    struct Step {
        const char* format;
        int width, height;
        QSize area;
    };
    for (const Step& step : {Step{"I420", 128, 96, {64, 48}}, Step{"I420", 128, 96, {96, 72}},
                             Step{"NV12", 33, 17, {100, 100}}, Step{"Y444_10LE", 128, 96, {64, 48}},
                             Step{"I420", 35, 19, {35, 19}}}) {
        GstSample* sample = quadrantSample(step.format, step.width, step.height);
        const QImage image = scaler.scale(sample, step.area);
        gst_sample_unref(sample);
        ASSERT_FALSE(image.isNull()) << step.format << " " << step.width << "x" << step.height;
        EXPECT_LE(image.width(), step.area.width());
        EXPECT_LE(image.height(), step.area.height());
        expectNear(image.pixelColor(image.width() / 8, image.height() / 8), kQuadrants[0],
                   std::string(step.format) + " top left");
        expectNear(image.pixelColor(image.width() * 7 / 8, image.height() * 7 / 8), kQuadrants[3],
                   std::string(step.format) + " bottom right");
    }
}

}  // namespace
}  // namespace tracktide
