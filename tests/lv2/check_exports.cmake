# The plug-in's binary exports one name, lv2_descriptor: the library it
# embeds keeps every one of its names inside.
#   cmake -DNM=nm -DBINARY=audiozoom.so -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${BINARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${BINARY}")
endif()
string(REGEX REPLACE " [^\n]*" "" names "${symbols}")
string(STRIP "${names}" names)
if(NOT names STREQUAL "lv2_descriptor")
  message(FATAL_ERROR "exported names other than lv2_descriptor:\n${names}")
endif()
