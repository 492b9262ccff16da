// gstaudiozoom.h - the audiozoom element's type.
#ifndef AUDIOZOOM_GST_GSTAUDIOZOOM_H
#define AUDIOZOOM_GST_GSTAUDIOZOOM_H

#include <gst/audio/gstaudiofilter.h>

// Declares the element as a final GObject type over GstAudioFilter; its instance struct stays
// opaque to includers.
G_BEGIN_DECLS

#define GST_TYPE_AUDIO_ZOOM (gst_audio_zoom_get_type())
G_DECLARE_FINAL_TYPE(GstAudioZoom, gst_audio_zoom, GST, AUDIO_ZOOM, GstAudioFilter)

G_END_DECLS

#endif  // AUDIOZOOM_GST_GSTAUDIOZOOM_H
