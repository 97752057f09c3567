// The pipeline stamps each bus message with the load it belongs to: what an
// earlier load left on the bus reaches nobody.
#include "playback/gst_pipeline.h"
#include "playback/gst_setup.h"
#include "playback/state_worker.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tracktide;

namespace {

// gst_message_new_error keeps its own copy of the GError, so freeing it here leaves the message
// intact; no source object is given.
GstMessage* errorMessage(const char* text) {
    GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, text);
    GstMessage* message = gst_message_new_error(nullptr, error, nullptr);
    g_error_free(error);
    return message;
}

// The message takes ownership of the structure, whose name is the label the bus callback records.
GstMessage* notice(const char* name) {
    return gst_message_new_application(nullptr, gst_structure_new_empty(name));
}

TEST(PipelineLoads, ALateMessageOfThePreviousLoadChangesNothing) {
    std::string why;
    ASSERT_TRUE(setUpGStreamer(why)) << why;
    StateWorker worker;
    std::vector<std::string> seen;
    Pipeline pipeline(
        AudioOutput::SyncFake, worker,
        [&](GstMessage* message) {
            // Only application and error messages are recorded, so seen reflects just the two
            // kinds posted in this test.
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_APPLICATION)
                seen.push_back(gst_structure_get_name(gst_message_get_structure(message)));
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) seen.push_back("error");
        },
        [](const QImage&) {});
    ASSERT_TRUE(pipeline.valid());

    // Posted while the first load runs, still on the bus when it ends.
    pipeline.post(notice("first-load"));
    pipeline.post(errorMessage("late error of the first load"));
    // Read after both messages are posted, so both carry this load number; bringDown has to move
    // to a higher one.
    const quint64 first = pipeline.load();
    ASSERT_TRUE(pipeline.bringDown(GST_STATE_READY, std::chrono::seconds(5)));
    EXPECT_GT(pipeline.load(), first);
    EXPECT_EQ(pipeline.takeError(), "") << "an earlier load's error is not this load's";

    pipeline.post(notice("second-load"));
    ASSERT_TRUE(test::waitUntil([&] { return !seen.empty(); }, 5000));
    // Only the second notice reached the callback: the first one, stamped with the earlier load,
    // was dropped.
    EXPECT_EQ(seen, std::vector<std::string>{"second-load"});

    pipeline.post(errorMessage("error of the second load"));
    // Right after the post, takeError already returns this load's error.
    EXPECT_EQ(pipeline.takeError(), "error of the second load");
}

}  // namespace
