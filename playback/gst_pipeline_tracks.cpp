// The pipeline's streams: how many, their labels, which one plays, and the
// subtitle file loaded beside the media.
#include "gst_pipeline.h"


#include <cstring>

namespace tracktide {

namespace {

// Bit 2 of playbin's flags, for text; it is only ever changed through changeFlags, so the flags
// set when the pipeline was built otherwise stay as they were.
constexpr guint kPlayFlagText = 1u << 2;
constexpr guint kPlayFlagNativeVideo = 1u << 6;

// Adds `set` and then removes `clear`, so a bit named in both ends up cleared, and the flags are
// written back only when they change. For example, flags 0x253 with set 4 and clear 64 become
// 0x217.
void changeFlags(GstElement* playbin, guint set, guint clear) {
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, nullptr);
    const guint wanted = (flags | set) & ~clear;
    if (wanted != flags) g_object_set(playbin, "flags", wanted, nullptr);
}

// Takes ownership of `tags` and unrefs it; null tags give an empty label.
Pipeline::StreamLabel labelFrom(GstTagList* tags) {
    Pipeline::StreamLabel label;
    if (!tags) return label;
    gchar* text = nullptr;
    // The language name is read only when the stream has no language code.
    if (gst_tag_list_get_string(tags, GST_TAG_LANGUAGE_CODE, &text) ||
        gst_tag_list_get_string(tags, GST_TAG_LANGUAGE_NAME, &text)) {
        label.language = text;
        g_free(text);
    }
    text = nullptr;
    if (gst_tag_list_get_string(tags, GST_TAG_TITLE, &text)) {
        label.title = text;
        g_free(text);
    }
    gst_tag_list_unref(tags);
    return label;
}

// `signal` is a playbin action signal that returns the tag list of stream `index`. That list,
// which may be null, goes to labelFrom, which releases it.
Pipeline::StreamLabel labelOf(GstElement* playbin, const char* signal, int index) {
    GstTagList* tags = nullptr;
    g_signal_emit_by_name(playbin, signal, index, &tags);
    return labelFrom(tags);
}

int intProperty(GstElement* element, const char* name) {
    gint value = -1;
    g_object_get(element, name, &value, nullptr);
    return value;
}

}  // namespace

// Without a playbin, every count is zero.
Pipeline::StreamCounts Pipeline::streams() const {
    if (!playbin_) return {};
    return {intProperty(playbin_.get(), "n-video"), intProperty(playbin_.get(), "n-audio"),
            intProperty(playbin_.get(), "n-text")};
}

Pipeline::StreamLabel Pipeline::audioLabel(int index) const {
    return playbin_ ? labelOf(playbin_.get(), "get-audio-tags", index) : StreamLabel{};
}

Pipeline::StreamLabel Pipeline::textLabel(int index) const {
    return playbin_ ? labelOf(playbin_.get(), "get-text-tags", index) : StreamLabel{};
}

int Pipeline::currentAudio() const { return playbin_ ? intProperty(playbin_.get(), "current-audio") : -1; }

bool Pipeline::setCurrentAudio(int index) {
    // The index is checked against the current audio count. The property is then read back, so
    // this also returns false when playbin did not take the index.
    if (!playbin_ || index < 0 || index >= streams().audio) return false;
    g_object_set(playbin_.get(), "current-audio", index, nullptr);
    return currentAudio() == index;
}

int Pipeline::currentText() const { return playbin_ ? intProperty(playbin_.get(), "current-text") : -1; }

bool Pipeline::setCurrentText(int index) {
    // The same check and read-back as for audio, against the text count.
    if (!playbin_ || index < 0 || index >= streams().text) return false;
    g_object_set(playbin_.get(), "current-text", index, nullptr);
    return currentText() == index;
}

void Pipeline::setSubtitleUri(const std::string& uri) {
    // An empty URI is passed as null, which clears suburi.
    if (playbin_) g_object_set(playbin_.get(), "suburi", uri.empty() ? nullptr : uri.c_str(), nullptr);
}

void Pipeline::showText(bool on) {
    // Only the text bit changes, and it shows text only when the chain was built by
    // loadWithSubtitles before the preroll.
    if (playbin_) changeFlags(playbin_.get(), on ? kPlayFlagText : 0, on ? 0 : kPlayFlagText);
}

// playbin draws subtitles only through its own converters: with the native
// video flag its text chain fails to link.
void Pipeline::loadWithSubtitles(bool on) {
    if (!playbin_) return;
    // The two flags move in opposite directions, so afterwards exactly one of them is set.
    if (on)
        changeFlags(playbin_.get(), kPlayFlagText, kPlayFlagNativeVideo);
    else
        changeFlags(playbin_.get(), kPlayFlagNativeVideo, kPlayFlagText);
}

// Streams with no pad or no peer are skipped. For the others, the first ancestor below the
// pipeline that has a "uri" property decides whether the stream matches.
int Pipeline::textStreamFrom(const std::string& uri) const {
    if (!playbin_ || uri.empty()) return -1;
    const int count = streams().text;
    for (int index = 0; index < count; ++index) {
        GstPad* input = nullptr;
        g_signal_emit_by_name(playbin_.get(), "get-text-pad", index, &input);
        if (!input) continue;
        // Owns the pad reference that the signal returned.
        const GstHandle<GstPad> held{input};
        // The stream's way in is fed by the decoding bin that reads its file:
        // walk up from the pad feeding it to the bin that names a URI.
        GstHandle<GstPad> peer{gst_pad_get_peer(input)};
        GstHandle<GstObject> ancestor{peer ? gst_object_get_parent(GST_OBJECT(peer.get())) : nullptr};
        while (ancestor && !GST_IS_PIPELINE(ancestor.get())) {
            if (g_object_class_find_property(G_OBJECT_GET_CLASS(ancestor.get()), "uri")) {
                gchar* source = nullptr;
                g_object_get(ancestor.get(), "uri", &source, nullptr);
                const bool same = source && uri == source;
                g_free(source);
                if (same) return index;
                // Only the nearest ancestor with a URI counts; if it doesn't match, the next
                // stream is tried.
                break;
            }
            // The parent is fetched before reset releases the child, so the walk always holds a
            // reference.
            ancestor.reset(gst_object_get_parent(ancestor.get()));
        }
    }
    return -1;
}

GstElement* Pipeline::find(const char* name) const {
    // Searches the bin recursively; the caller must unref the result.
    return playbin_ ? gst_bin_get_by_name(GST_BIN(playbin_.get()), name) : nullptr;
}

}  // namespace tracktide
