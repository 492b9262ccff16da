// plugin.cpp - the plugin's entry point, its only exported symbols
// (gst_plugin_audiozoom_get_desc, gst_plugin_audiozoom_register).
#include <gst/gst.h>

#include "gstaudiozoom.h"

#ifndef PACKAGE
#define PACKAGE "tovelin-audiozoom"
#endif

// The licence is BSD-2-Clause (LICENSE); GStreamer loads only plugins whose
// licence is one of its own short names, and "BSD" is the one for it.
// AZ_GST_PACKAGE_ORIGIN is where the package came from (a URL, set by a
// packager; GStreamer's own wording when nobody has).
#ifndef AZ_GST_PACKAGE_ORIGIN
#define AZ_GST_PACKAGE_ORIGIN "Unknown package origin"
#endif

static gboolean plugin_init(GstPlugin *plugin) {
    return gst_element_register(plugin, "audiozoom", GST_RANK_NONE, GST_TYPE_AUDIO_ZOOM);
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, audiozoom,
                  "Audio zoom: the centre of a stereo recording forward, the ambience back",
                  plugin_init, AZ_GST_PLUGIN_VERSION, "BSD", "Tovelin AudioZoom", AZ_GST_PACKAGE_ORIGIN)
