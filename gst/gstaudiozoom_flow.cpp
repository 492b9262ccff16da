// gstaudiozoom_flow.cpp - the audiozoom element's data flow: buffers
// processed in place and trimmed to the frames that are output, their
// timestamps on the input's timeline, the drain at end of stream, restarts
// at flushes, timestamp discontinuities and rate changes. Empty buffers
// carry no audio and leave the stream alone; a buffer that ends inside a
// frame has that frame completed by the next buffer.
#include <gst/audio/audio.h>

#include <cstdlib>
#include <cstring>
#include <span>

#include "gstaudiozoom_private.h"

#define GST_CAT_DEFAULT audio_zoom_debug

namespace {

using audiozoom_gst::AlignedStream;
using audiozoom_gst::Kept;

constexpr gsize kFrameBytes = 4;  // two S16LE samples
// Input timestamps farther than this from where the previous input ended
// are a discontinuity (rounding of buffer timestamps stays far below it).
constexpr GstClockTime kDiscontinuity = 10 * GST_MSECOND;

GstClockTime frames_to_time(guint64 frames, int rate_hz) {
    return gst_util_uint64_scale_int(frames, GST_SECOND, rate_hz);
}

// The clock time of frame index of the current stream, or NONE without a
// start time.
GstClockTime stream_time_of(const GstAudioZoom *self, guint64 index) {
    if (!GST_CLOCK_TIME_IS_VALID(self->start_ts)) return GST_CLOCK_TIME_NONE;
    return self->start_ts + frames_to_time(index, self->rate_hz.load());
}

// Gives a buffer of kept frames its timestamp, duration and offsets.
void stamp(const GstAudioZoom *self, GstBuffer *buf, const Kept &k) {
    const GstClockTime pts = stream_time_of(self, k.index);
    GST_BUFFER_PTS(buf) = pts;
    GST_BUFFER_DTS(buf) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(buf) = GST_CLOCK_TIME_IS_VALID(pts)
                                   ? stream_time_of(self, k.index + k.count) - pts
                                   : GST_CLOCK_TIME_NONE;
    if (self->start_offset != GST_BUFFER_OFFSET_NONE) {
        GST_BUFFER_OFFSET(buf) = self->start_offset + k.index;
        GST_BUFFER_OFFSET_END(buf) = self->start_offset + k.index + k.count;
    } else {
        GST_BUFFER_OFFSET(buf) = GST_BUFFER_OFFSET_NONE;
        GST_BUFFER_OFFSET_END(buf) = GST_BUFFER_OFFSET_NONE;
    }
}

// An incomplete frame at the end of a stream can never be completed: the
// application is told how many bytes could not be used.
void report_partial_frame(GstAudioZoom *self) {
    if (self->partial_bytes == 0) return;
    GST_ELEMENT_WARNING(self, STREAM, FORMAT,
                        ("the stream ended inside a frame: its last %" G_GSIZE_FORMAT
                         " bytes are not a whole 4-byte stereo S16LE frame and were not used",
                         self->partial_bytes),
                        (nullptr));
    self->partial_bytes = 0;
}

// End of a stream: pushes the frames held inside, then restarts.
GstFlowReturn drain(GstAudioZoom *self) {
    report_partial_frame(self);
    AlignedStream &stream = *self->stream;
    if (stream.empty()) return GST_FLOW_OK;
    GstBuffer *buf = gst_buffer_new_allocate(nullptr, AlignedStream::latency_frames * kFrameBytes,
                                             nullptr);
    GstMapInfo map;
    gst_buffer_map(buf, &map, GST_MAP_WRITE);
    const Kept k = stream.drain(
        std::span(reinterpret_cast<int16_t *>(map.data), 2 * AlignedStream::latency_frames));
    gst_buffer_unmap(buf, &map);
    gst_buffer_resize(buf, static_cast<gssize>(k.first * kFrameBytes),
                      static_cast<gssize>(k.count * kFrameBytes));
    stamp(self, buf, k);
    GST_DEBUG_OBJECT(self, "drained %zu frames", k.count);
    gst_audio_zoom_restart(self);
    return gst_pad_push(GST_BASE_TRANSFORM_SRC_PAD(self), buf);
}

// Brings the controlled properties to the buffer's stream time and hands
// the position to the library for this buffer.
void sync_zoom(GstAudioZoom *self, GstBuffer *buf) {
    const GstClockTime t = gst_segment_to_stream_time(&GST_BASE_TRANSFORM(self)->segment,
                                                      GST_FORMAT_TIME, GST_BUFFER_PTS(buf));
    if (GST_CLOCK_TIME_IS_VALID(t)) gst_object_sync_values(GST_OBJECT(self), t);
    self->stream->set_zoom(self->zoom.load());
}

// A new stream begins at the first buffer after a restart; a buffer whose
// timestamp is off the end of the previous input drains the stream first.
GstFlowReturn follow_timeline(GstAudioZoom *self, GstBuffer *buf) {
    const GstClockTime pts = GST_BUFFER_PTS(buf);
    GstFlowReturn ret = GST_FLOW_OK;
    if (!self->stream->empty() && GST_CLOCK_TIME_IS_VALID(pts) &&
        GST_CLOCK_TIME_IS_VALID(self->start_ts)) {
        const GstClockTime expected = stream_time_of(self, self->stream->frames_in());
        if (static_cast<GstClockTime>(std::llabs(GST_CLOCK_DIFF(expected, pts))) > kDiscontinuity) {
            GST_DEBUG_OBJECT(self, "discontinuity: %" GST_TIME_FORMAT " where %" GST_TIME_FORMAT
                             " was due", GST_TIME_ARGS(pts), GST_TIME_ARGS(expected));
            ret = drain(self);
        }
    }
    if (self->stream->empty()) {
        self->start_ts = pts;
        self->start_offset = GST_BUFFER_OFFSET(buf);
    }
    return ret;
}

// The input buffer as whole frames: a carried partial frame in front, and
// a partial frame at its end kept for the next buffer. Returns the buffer
// itself when neither exists (the usual case), else a new buffer with its
// timing and flags (nullptr when not even one frame is complete yet).
GstBuffer *whole_frames(GstAudioZoom *self, GstBuffer *buf) {
    const gsize size = gst_buffer_get_size(buf);
    const gsize carried = self->partial_bytes;
    if (carried == 0 && size % kFrameBytes == 0) return buf;
    const gsize total = carried + size;
    const gsize whole = total - total % kFrameBytes;
    GstBuffer *joined = nullptr;
    if (whole > 0) {
        joined = gst_buffer_new_allocate(nullptr, whole, nullptr);
        gst_buffer_copy_into(joined, buf, GST_BUFFER_COPY_METADATA, 0, static_cast<gsize>(-1));
        GstMapInfo map;
        gst_buffer_map(joined, &map, GST_MAP_WRITE);
        std::memcpy(map.data, self->partial_frame, carried);
        gst_buffer_extract(buf, 0, map.data + carried, whole - carried);
        gst_buffer_unmap(joined, &map);
        self->partial_bytes = total - whole;
        gst_buffer_extract(buf, whole - carried, self->partial_frame, self->partial_bytes);
    } else {
        gst_buffer_extract(buf, 0, self->partial_frame + carried, size);
        self->partial_bytes = total;
    }
    gst_buffer_unref(buf);
    return joined;
}

}  // namespace

void gst_audio_zoom_restart(GstAudioZoom *self) {
    self->stream->restart();
    self->partial_bytes = 0;
    self->start_ts = GST_CLOCK_TIME_NONE;
    self->start_offset = GST_BUFFER_OFFSET_NONE;
}

GstFlowReturn gst_audio_zoom_generate_output(GstBaseTransform *trans, GstBuffer **outbuf) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(trans);
    *outbuf = nullptr;
    GstBuffer *buf = trans->queued_buf;
    if (buf == nullptr) return GST_FLOW_OK;
    trans->queued_buf = nullptr;
    // No audio, no time: an empty buffer's timestamp says nothing about the
    // stream's timeline, so it can never drain or restart it.
    if (gst_buffer_get_size(buf) == 0) {
        gst_buffer_unref(buf);
        return GST_FLOW_OK;
    }
    // The timeline first: a discontinuity ends the old stream, and with it
    // any partial frame it left (which must not join the new stream).
    const GstFlowReturn ret = follow_timeline(self, buf);
    if (ret != GST_FLOW_OK) {
        gst_buffer_unref(buf);
        return ret;
    }
    buf = whole_frames(self, buf);
    if (buf == nullptr) return GST_FLOW_OK;
    sync_zoom(self, buf);
    // The library processes in place; the buffer is then trimmed to the
    // frames that are output and given their time.
    buf = gst_buffer_make_writable(buf);
    GstMapInfo map;
    if (!gst_buffer_map(buf, &map, GST_MAP_READWRITE)) {
        gst_buffer_unref(buf);
        GST_ELEMENT_ERROR(self, STREAM, FAILED, (nullptr), ("cannot map the input buffer"));
        return GST_FLOW_ERROR;
    }
    const Kept k =
        self->stream->process(reinterpret_cast<int16_t *>(map.data), map.size / kFrameBytes);
    gst_buffer_unmap(buf, &map);
    if (k.count == 0) {
        gst_buffer_unref(buf);
        return GST_FLOW_OK;
    }
    gst_buffer_resize(buf, static_cast<gssize>(k.first * kFrameBytes),
                      static_cast<gssize>(k.count * kFrameBytes));
    stamp(self, buf, k);
    // Silent input still pushes out the audio held before it.
    GST_BUFFER_FLAG_UNSET(buf, GST_BUFFER_FLAG_GAP);
    *outbuf = buf;
    return GST_FLOW_OK;
}

void gst_audio_zoom_stream_event(GstAudioZoom *self, GstEvent *event) {
    if (self->stream == nullptr) return;
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_FLUSH_STOP:
        gst_audio_zoom_restart(self);  // nothing from before the flush comes out
        break;
    case GST_EVENT_EOS:
        drain(self);
        break;
    case GST_EVENT_CAPS: {
        GstCaps *caps = nullptr;
        gint rate = 0;
        gst_event_parse_caps(event, &caps);
        // The held frames belong to the old rate: out with them first.
        if (gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &rate) &&
            rate != self->rate_hz.load())
            drain(self);
        break;
    }
    default:
        break;
    }
}
