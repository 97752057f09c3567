#pragma once
// Internal to the engine.

#include <gst/gst.h>

namespace tracktide {

// Has the sound travel in pieces of about a tenth of a second: every audio
// decoder in `playbin` gathers its output into such pieces, and the sound
// server's sink takes them whole, so the threads between them wake about ten
// times a second rather than once for each 26 ms mp3 frame and each 10 ms
// write. Pause, seek, volume and mute stay immediate: the sink corks and
// flushes the server's stream, and its volume is the stream's own there.
void sendSoundInLargePieces(GstElement* playbin);

}  // namespace tracktide
