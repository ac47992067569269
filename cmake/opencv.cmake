# SPDX-License-Identifier: GPL-3.0-or-later
# The OpenCV modules the screen reading uses, as imported targets. Debian's per-module
# development packages ship the headers and libraries without a CMake package file.
find_path(LUMIDOT_OPENCV_INCLUDE opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
foreach(module core imgproc)
  find_library(LUMIDOT_OPENCV_${module} opencv_${module} REQUIRED)
  if(NOT TARGET lumidot_opencv_${module})
    add_library(lumidot_opencv_${module} UNKNOWN IMPORTED)
    set_target_properties(lumidot_opencv_${module} PROPERTIES
      IMPORTED_LOCATION ${LUMIDOT_OPENCV_${module}}
      INTERFACE_INCLUDE_DIRECTORIES ${LUMIDOT_OPENCV_INCLUDE})
  endif()
endforeach()
set_target_properties(lumidot_opencv_imgproc PROPERTIES
  INTERFACE_LINK_LIBRARIES lumidot_opencv_core)
