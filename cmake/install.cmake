# Install rules: `cmake --install BUILD [--prefix DIR]` puts under the prefix
#   lib/   lib_Tovelin_AudioZoom_v102.so, libtovelin_audiozoom.a,
#          pkgconfig/tovelin-audiozoom.pc (the shared library),
#          cmake/TovelinAudioZoom/ (package TovelinAudioZoom with the targets
#          TovelinAudioZoom::audiozoom, shared, and
#          TovelinAudioZoom::audiozoom_static),
#          lv2/audiozoom.lv2/ (when the plug-in is built: lv2/CMakeLists.txt)
#   lib/<multiarch>/gstreamer-1.0/   libgstaudiozoom.so, the GStreamer plugin
#          (when it is built; component gstreamer: gst/CMakeLists.txt)
#   include/  tovelin_audiozoom.h, tovelin_audiozoom.hpp,
#          tovelin_audiozoom_multi.h (the static library's instances)
#   bin/   audiozoom (when the tool is built)
#   share/doc/tovelin-audiozoom/LICENSE   the licence (BSD-2-Clause)
#   lib/python3.X/dist-packages/   the Python module audiozoom (when it is
#          built; the interpreter's own package directory: python/CMakeLists.txt)
# The shared library keeps its one file name, which is also its SONAME: hosts
# load it by that name, so there is no version symlink chain.
include(CMakePackageConfigHelpers)

set(AZ_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TovelinAudioZoom)

set_target_properties(az_shared PROPERTIES EXPORT_NAME audiozoom)
set_target_properties(az_static PROPERTIES EXPORT_NAME audiozoom_static)
install(TARGETS az_shared az_static EXPORT TovelinAudioZoomTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/tovelin_audiozoom.h
              ${PROJECT_SOURCE_DIR}/include/tovelin_audiozoom.hpp
              ${PROJECT_SOURCE_DIR}/include/tovelin_audiozoom_multi.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tovelin-audiozoom)

install(EXPORT TovelinAudioZoomTargets
  NAMESPACE TovelinAudioZoom::
  DESTINATION ${AZ_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TovelinAudioZoomConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TovelinAudioZoomConfig.cmake
  INSTALL_DESTINATION ${AZ_CMAKE_PACKAGE_DIR})
# Same major version: the interface of 1.x.y is one contract.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TovelinAudioZoomConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TovelinAudioZoomConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/TovelinAudioZoomConfigVersion.cmake
        DESTINATION ${AZ_CMAKE_PACKAGE_DIR})

# pkg-config: paths relative to the .pc file's prefix, so a relocated or
# --prefix install stays usable.
file(RELATIVE_PATH AZ_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" AZ_PC_TO_PREFIX "${AZ_PC_TO_PREFIX}")
get_target_property(AZ_SHARED_OUTPUT_NAME az_shared OUTPUT_NAME)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovelin-audiozoom.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/tovelin-audiozoom.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tovelin-audiozoom.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(TARGET audiozoom)
  # The installed tool finds the installed library beside it.
  file(RELATIVE_PATH AZ_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(audiozoom PROPERTIES INSTALL_RPATH "$ORIGIN/${AZ_BIN_TO_LIB}")
  install(TARGETS audiozoom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
