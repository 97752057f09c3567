#pragma once
// Internal to the engine.

#include <gst/gst.h>

namespace tracktide {

// Has the sound travel in large pieces: every audio decoder in `playbin`
// gathers its output into pieces of 0.4 s, and the sound server's sink takes
// 0.1 s at a time with three such pieces ahead, so the threads between them
// wake far less often than once for each 26 ms mp3 frame and each 10 ms
// write. Pause, seek, volume and mute stay immediate: the sink corks and
// flushes the server's stream, and its volume is the stream's own there.
void sendSoundInLargePieces(GstElement* playbin);

}  // namespace tracktide
