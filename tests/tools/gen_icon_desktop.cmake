# gen_icon --desktop: the icons of the hicolor sizes and the SVG are written, and the window
# icon is the picture with each pixel a 2 x 2 block, transparent around it.
#
#   cmake -DGEN=<gen_icon> -DWORK=<empty folder> -P gen_icon_desktop.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${GEN}" --desktop "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gen_icon --desktop: ${status}")
endif()
set(failures "")
foreach(file IN ITEMS hicolor/16x16/apps/zanto.png hicolor/22x22/apps/zanto.png hicolor/24x24/apps/zanto.png
                      hicolor/32x32/apps/zanto.png hicolor/48x48/apps/zanto.png hicolor/64x64/apps/zanto.png
                      hicolor/128x128/apps/zanto.png hicolor/256x256/apps/zanto.png
                      hicolor/scalable/apps/zanto.svg)
  if(NOT EXISTS "${WORK}/${file}")
    string(APPEND failures "no ${file}\n")
  endif()
endforeach()
file(SIZE "${WORK}/zanto-64.rgba" size)
if(NOT size EQUAL 16384)
  string(APPEND failures "zanto-64.rgba has ${size} bytes, not 64 x 64 x 4\n")
endif()
# (x, y) in the 64 x 64 image, and its R G B A: the corner is transparent; the picture's
# silver roof at (14, 2), yellow lamp at (15, 3) and red body at (4, 9) are 2 x 2 blocks.
foreach(pixel IN ITEMS "0 0 00000000" "28 4 c0c0c0ff" "29 5 c0c0c0ff" "30 6 ffff00ff" "31 7 ffff00ff"
                       "8 18 ff0000ff" "9 19 ff0000ff" "63 63 00000000")
  separate_arguments(pixel)
  list(GET pixel 0 x)
  list(GET pixel 1 y)
  list(GET pixel 2 expected)
  math(EXPR offset "(${y} * 64 + ${x}) * 4")
  file(READ "${WORK}/zanto-64.rgba" bytes OFFSET ${offset} LIMIT 4 HEX)
  if(NOT bytes STREQUAL expected)
    string(APPEND failures "pixel ${x},${y} of zanto-64.rgba is ${bytes}, not ${expected}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
