# Checks the built plugin file: it exports only GStreamer's entry points
# (the embedded library stays local, so a host's own copy of it is never
# interposed), and cmake --install puts it where GStreamer loads it from.
# Run by CTest with -DPLUGIN=... -DBUILD_DIR=... -DSUBDIR=... -DWORK=...
# -DINSPECT=... (gst-inspect-1.0).
execute_process(COMMAND nm -D --defined-only ${PLUGIN} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
list(TRANSFORM names STRIP)
list(SORT names)
if(NOT names STREQUAL "gst_plugin_audiozoom_get_desc;gst_plugin_audiozoom_register")
  message(FATAL_ERROR "the plugin exports more than its entry points: ${names}")
endif()

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/prefix
                        --component gstreamer
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(name ${PLUGIN} NAME)
set(installed ${WORK}/prefix/${SUBDIR}/${name})
if(NOT EXISTS ${installed})
  message(FATAL_ERROR "not installed as ${installed}")
endif()
# Found there by GStreamer alone: a fresh registry and only that directory.
execute_process(COMMAND ${CMAKE_COMMAND} -E env GST_REGISTRY=${WORK}/registry.bin
                        GST_PLUGIN_PATH=${WORK}/prefix/${SUBDIR} ${INSPECT} audiozoom
                OUTPUT_VARIABLE inspect COMMAND_ERROR_IS_FATAL ANY)
if(NOT inspect MATCHES "Filename +${installed}")
  message(FATAL_ERROR "gst-inspect-1.0 did not load the installed plugin:\n${inspect}")
endif()
file(REMOVE_RECURSE ${WORK})
