// gstaudiozoom.cpp - the audiozoom element: a GstAudioFilter over the
// audio-zoom library, interleaved stereo S16LE at the library's six rates.
//
// Timeline. The output is aligned to the input (AlignedStream): the first
// 768 output frames of a stream are dropped and end of stream drains the 768
// frames held inside, so an output buffer's timestamp is the timestamp of the
// input frames it carries and a file keeps its length. The audio for time T
// leaves the element only once the input up to T + 768 frames has arrived,
// so the latency query answers 768 frames (rounded up to the nanosecond):
// a live sink must wait that long for it.
//
// Stream restarts: a flush (seek) drops what is held; a timestamp
// discontinuity or a change of rate drains what is held, then restarts.
//
// Each element owns its working state (the plug-in embeds the static
// library), so any number may be active in a pipeline or a process, each
// in its own streaming thread.
#include <gst/audio/audio.h>

#include <new>
#include <stdexcept>

#include "gstaudiozoom_private.h"

GST_DEBUG_CATEGORY(audio_zoom_debug);
#define GST_CAT_DEFAULT audio_zoom_debug

namespace {

using audiozoom_gst::AlignedStream;

constexpr float kDefaultZoom = 1.0f;
constexpr float kDefaultZoomMax = 4.0f;

enum { PROP_0, PROP_ZOOM, PROP_ZOOM_MAX };

}  // namespace

G_DEFINE_TYPE(GstAudioZoom, gst_audio_zoom, GST_TYPE_AUDIO_FILTER)

namespace {

GstCaps *supported_caps() {
    GValue rates = G_VALUE_INIT, rate = G_VALUE_INIT;
    g_value_init(&rates, GST_TYPE_LIST);
    g_value_init(&rate, G_TYPE_INT);
    for (int hz : tovelin::audiozoom_rates) {
        g_value_set_int(&rate, hz);
        gst_value_list_append_value(&rates, &rate);
    }
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE",
                                        "channels", G_TYPE_INT, 2, "layout", G_TYPE_STRING,
                                        "interleaved", nullptr);
    gst_caps_set_value(caps, "rate", &rates);
    g_value_unset(&rate);
    g_value_unset(&rates);
    return caps;
}

}  // namespace

static gboolean gst_audio_zoom_sink_event(GstBaseTransform *trans, GstEvent *event) {
    gst_audio_zoom_stream_event(GST_AUDIO_ZOOM(trans), event);
    return GST_BASE_TRANSFORM_CLASS(gst_audio_zoom_parent_class)->sink_event(trans, event);
}

// New caps: a new rate restarts the stream (what it held was drained by
// gst_audio_zoom_stream_event) and changes the latency in time; caps at the
// same rate change nothing.
static gboolean gst_audio_zoom_setup(GstAudioFilter *filter, const GstAudioInfo *info) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(filter);
    const int rate = GST_AUDIO_INFO_RATE(info);
    if (self->stream == nullptr) return FALSE;
    if (rate == self->rate_hz.load()) return TRUE;
    try {
        self->stream->set_rate(rate);
    } catch (const std::invalid_argument &e) {
        GST_ELEMENT_ERROR(self, CORE, NEGOTIATION, ("%s", e.what()), (nullptr));
        return FALSE;
    }
    gst_audio_zoom_restart(self);
    self->rate_hz = rate;
    gst_element_post_message(GST_ELEMENT(self), gst_message_new_latency(GST_OBJECT(self)));
    return TRUE;
}

// A format outside the caps is refused like by any element; the element
// also says what it takes and how to get there (once per start: the query
// may be repeated for one refused format).
static gboolean gst_audio_zoom_accept_caps(GstBaseTransform *trans, GstPadDirection direction,
                                           GstCaps *caps) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(trans);
    if (GST_BASE_TRANSFORM_CLASS(gst_audio_zoom_parent_class)->accept_caps(trans, direction, caps))
        return TRUE;
    if (direction == GST_PAD_SINK && gst_caps_is_fixed(caps) && !self->caps_error_posted) {
        self->caps_error_posted = TRUE;
        gchar *got = gst_caps_to_string(caps);
        GST_ELEMENT_ERROR(self, CORE, NEGOTIATION,
                          ("audiozoom takes interleaved stereo S16LE audio at 16000, 22050, 24000, "
                           "32000, 44100 or 48000 Hz; put audioconvert ! audioresample in front "
                           "of it to convert other formats"),
                          ("refused caps: %s", got));
        g_free(got);
    }
    return FALSE;
}

static gboolean gst_audio_zoom_query(GstBaseTransform *trans, GstPadDirection direction,
                                     GstQuery *query) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(trans);
    if (direction != GST_PAD_SRC || GST_QUERY_TYPE(query) != GST_QUERY_LATENCY)
        return GST_BASE_TRANSFORM_CLASS(gst_audio_zoom_parent_class)->query(trans, direction, query);
    if (!gst_pad_peer_query(GST_BASE_TRANSFORM_SINK_PAD(trans), query)) return FALSE;
    gboolean live = FALSE;
    GstClockTime min = 0, max = GST_CLOCK_TIME_NONE;
    gst_query_parse_latency(query, &live, &min, &max);
    const int rate = self->rate_hz.load();
    // Rounded up: a live sink that waits a little less would miss frames.
    const GstClockTime ours =
        rate == 0 ? 0 : gst_util_uint64_scale_int_ceil(AlignedStream::latency_frames, GST_SECOND, rate);
    GST_DEBUG_OBJECT(self, "latency %" GST_TIME_FORMAT " added", GST_TIME_ARGS(ours));
    gst_query_set_latency(query, live, min + ours,
                          GST_CLOCK_TIME_IS_VALID(max) ? max + ours : GST_CLOCK_TIME_NONE);
    return TRUE;
}

static gboolean gst_audio_zoom_start(GstBaseTransform *trans) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(trans);
    GST_OBJECT_LOCK(self);
    const float zoom_max = self->zoom_max;
    GST_OBJECT_UNLOCK(self);
    AlignedStream *stream = nullptr;
    try {
        stream = new AlignedStream(zoom_max);
    } catch (const std::invalid_argument &e) {
        GST_ELEMENT_ERROR(self, LIBRARY, SETTINGS, ("%s", e.what()), (nullptr));
        return FALSE;
    } catch (const std::bad_alloc &) {
        GST_ELEMENT_ERROR(self, RESOURCE, NO_SPACE_LEFT, ("out of memory for the audio zoom"),
                          (nullptr));
        return FALSE;
    }
    GST_OBJECT_LOCK(self);
    self->stream = stream;
    GST_OBJECT_UNLOCK(self);
    self->rate_hz = 0;
    self->caps_error_posted = FALSE;
    gst_audio_zoom_restart(self);
    return TRUE;
}

static gboolean gst_audio_zoom_stop(GstBaseTransform *trans) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(trans);
    GST_OBJECT_LOCK(self);
    AlignedStream *stream = self->stream;
    self->stream = nullptr;
    GST_OBJECT_UNLOCK(self);
    delete stream;
    self->rate_hz = 0;
    return TRUE;
}

static void gst_audio_zoom_set_property(GObject *object, guint id, const GValue *value,
                                        GParamSpec *pspec) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(object);
    switch (id) {
    case PROP_ZOOM:
        self->zoom = g_value_get_float(value);
        break;
    case PROP_ZOOM_MAX: {
        GST_OBJECT_LOCK(self);
        const bool running = self->stream != nullptr;
        if (!running) self->zoom_max = g_value_get_float(value);
        GST_OBJECT_UNLOCK(self);
        if (running)
            GST_ELEMENT_WARNING(self, LIBRARY, SETTINGS,
                                ("zoom-max can only be changed while the element is stopped "
                                 "(NULL or READY); the value is kept"),
                                (nullptr));
        break;
    }
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        break;
    }
}

static void gst_audio_zoom_get_property(GObject *object, guint id, GValue *value,
                                        GParamSpec *pspec) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(object);
    switch (id) {
    case PROP_ZOOM:
        g_value_set_float(value, self->zoom.load());
        break;
    case PROP_ZOOM_MAX:
        GST_OBJECT_LOCK(self);
        g_value_set_float(value, self->zoom_max);
        GST_OBJECT_UNLOCK(self);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        break;
    }
}

static void gst_audio_zoom_finalize(GObject *object) {
    GstAudioZoom *self = GST_AUDIO_ZOOM(object);
    delete self->stream;
    self->zoom.~atomic();
    self->rate_hz.~atomic();
    G_OBJECT_CLASS(gst_audio_zoom_parent_class)->finalize(object);
}

static void gst_audio_zoom_class_init(GstAudioZoomClass *klass) {
    GObjectClass *gobject_class = G_OBJECT_CLASS(klass);
    GstElementClass *element_class = GST_ELEMENT_CLASS(klass);
    GstBaseTransformClass *trans_class = GST_BASE_TRANSFORM_CLASS(klass);
    GstAudioFilterClass *filter_class = GST_AUDIO_FILTER_CLASS(klass);

    GST_DEBUG_CATEGORY_INIT(audio_zoom_debug, "audiozoom", 0, "audio zoom element");

    gobject_class->set_property = gst_audio_zoom_set_property;
    gobject_class->get_property = gst_audio_zoom_get_property;
    gobject_class->finalize = gst_audio_zoom_finalize;

    // The range of zoom is fixed when the class is made: its top is the
    // highest zoom-max; values above the element's zoom-max act as zoom-max.
    g_object_class_install_property(
        gobject_class, PROP_ZOOM,
        g_param_spec_float(
            "zoom", "Zoom",
            "Zoom position, 0 to zoom-max (values above zoom-max act as zoom-max). Positions up "
            "to 1.1 give the least effect (centre x1.1, ambience x1.0); above, the centre (sound "
            "common to both channels) comes forward and the ambience recedes, fully at zoom-max. "
            "Applied per buffer.",
            0.0f, tovelin::zoom_max_highest, kDefaultZoom,
            static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                     GST_PARAM_CONTROLLABLE | GST_PARAM_MUTABLE_PLAYING)));
    g_object_class_install_property(
        gobject_class, PROP_ZOOM_MAX,
        g_param_spec_float(
            "zoom-max", "Zoom maximum",
            "Zoom position of the full effect (centre x4.0, ambience x0); the effect is linear "
            "from zoom 1.1 (centre x1.1, ambience x1.0) to it. Set while stopped.",
            tovelin::zoom_max_lowest, tovelin::zoom_max_highest, kDefaultZoomMax,
            static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                     GST_PARAM_MUTABLE_READY)));

    gst_element_class_set_static_metadata(
        element_class, "Audio zoom", "Filter/Effect/Audio",
        "Brings the centre of a stereo recording forward and pushes the ambience back as the "
        "zoom rises (768 frames of latency, output aligned to the input)",
        "Tovelin AudioZoom developers");
    GstCaps *caps = supported_caps();
    gst_audio_filter_class_add_pad_templates(filter_class, caps);
    gst_caps_unref(caps);

    trans_class->start = gst_audio_zoom_start;
    trans_class->stop = gst_audio_zoom_stop;
    trans_class->sink_event = gst_audio_zoom_sink_event;
    trans_class->query = gst_audio_zoom_query;
    trans_class->accept_caps = gst_audio_zoom_accept_caps;
    trans_class->generate_output = gst_audio_zoom_generate_output;
    filter_class->setup = gst_audio_zoom_setup;
}

static void gst_audio_zoom_init(GstAudioZoom *self) {
    new (&self->zoom) std::atomic<float>(kDefaultZoom);
    new (&self->rate_hz) std::atomic<int>(0);
    self->zoom_max = kDefaultZoomMax;
    self->stream = nullptr;
    self->start_ts = GST_CLOCK_TIME_NONE;
    self->start_offset = GST_BUFFER_OFFSET_NONE;
    self->caps_error_posted = FALSE;
}
