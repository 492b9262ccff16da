// gstaudiozoom_private.h - the element's instance record and its data
// flow (gstaudiozoom_flow.cpp), shared by the two files of the element.
#ifndef AUDIOZOOM_GST_GSTAUDIOZOOM_PRIVATE_H
#define AUDIOZOOM_GST_GSTAUDIOZOOM_PRIVATE_H

#include <atomic>

#include "aligned_stream.h"
#include "gstaudiozoom.h"

GST_DEBUG_CATEGORY_EXTERN(audio_zoom_debug);

struct _GstAudioZoom {
    GstAudioFilter parent;

    // Properties. zoom is written by the application or the controller and
    // read by the streaming thread. zoom_max and stream change only under
    // the object lock, and zoom_max only while stream is null (stopped).
    std::atomic<float> zoom;
    float zoom_max;
    audiozoom_gst::AlignedStream *stream;

    // Streaming thread only.
    std::atomic<int> rate_hz;    // 0 until caps are set; read by queries
    GstClockTime start_ts;       // time of the stream's first input frame
    guint64 start_offset;        // its sample offset, or GST_BUFFER_OFFSET_NONE
    gboolean caps_error_posted;  // the refused format was explained
    // The bytes of an incomplete last frame of the previous input buffer
    // (upstream cut a frame), carried to the front of the next one.
    guint8 partial_frame[4];
    gsize partial_bytes;
};

/** Processes the buffer queued by the base class and hands out the frames
 *  that are output, on the input's timeline (GstBaseTransform's
 *  generate_output). */
GstFlowReturn gst_audio_zoom_generate_output(GstBaseTransform *trans, GstBuffer **outbuf);

/** What a sink event does to the stream before the base class sees it:
 *  FLUSH_STOP restarts, EOS drains, new caps at another rate drain. */
void gst_audio_zoom_stream_event(GstAudioZoom *self, GstEvent *event);

/** Starts a new stream and its timeline; the stream must exist. */
void gst_audio_zoom_restart(GstAudioZoom *self);

#endif  // AUDIOZOOM_GST_GSTAUDIOZOOM_PRIVATE_H
