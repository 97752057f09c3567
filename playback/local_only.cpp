#include "local_only.h"

#include "gst_handle.h"

#include <cstring>
#include <string>

namespace tracktide {

namespace {

// uridecodebin's GstAutoplugSelectResult; its header is not installed.
constexpr gint kAutoplugTry = 0;
constexpr gint kAutoplugSkip = 2;

bool classedAs(GstElementFactory* factory, const char* word) {
    const gchar* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    return klass && std::strstr(klass, word);
}

// Demuxers that fetch what they play from the addresses a file lists.
bool fetchesFromTheNetwork(GstElementFactory* factory) {
    return classedAs(factory, "Adaptive") || classedAs(factory, "Network");
}

// Fails the load with the reason, from the element that met it.
void refuse(GstElement* at, GstElementFactory* refused) {
    const gchar* what = gst_element_factory_get_metadata(refused, GST_ELEMENT_METADATA_LONGNAME);
    const std::string text = std::string("Refused ") + (what ? what : GST_OBJECT_NAME(refused)) +
                             ": a local file may not lead to the network";
    const ErrorHandle error{g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_AUTHORIZED, text.c_str())};
    gst_element_post_message(at, gst_message_new_error(GST_OBJECT(at), error.get(), nullptr));
}

gint onAutoplugSelect(GstElement* decoder, GstPad*, GstCaps*, GstElementFactory* factory, gpointer) {
    if (!fetchesFromTheNetwork(factory)) return kAutoplugTry;
    refuse(decoder, factory);
    return kAutoplugSkip;
}

// Runs on whichever thread adds the element, before it leaves NULL.
void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory) return;
    const gchar* name = GST_OBJECT_NAME(factory);
    if (std::strcmp(name, "uridecodebin") == 0) {
        g_signal_connect(element, "autoplug-select", G_CALLBACK(onAutoplugSelect), nullptr);
    } else if (classedAs(factory, "Source") && std::strcmp(name, "filesrc") != 0) {
        gst_element_set_locked_state(element, TRUE);
        refuse(element, factory);
    }
}

}  // namespace

void keepOffTheNetwork(GstElement* playbin) {
    g_signal_connect(playbin, "deep-element-added", G_CALLBACK(onElementAdded), nullptr);
}

}  // namespace tracktide
