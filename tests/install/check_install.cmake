# Installs the build tree into a fresh prefix and checks what lands there; then installs it
# again with --strip.
#
#   cmake -DBUILD=<build tree> -DPREFIX=<empty folder to install into> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

function(install_into prefix)
  file(REMOVE_RECURSE "${prefix}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${ARGN} failed:\n${output}")
  endif()
endfunction()
install_into("${PREFIX}")

set(icon_sizes 16 22 24 32 48 64 128 256)
set(expected bin/zanto share/man/man1/zanto.1 share/xscreensaver/config/zanto.xml
             share/applications/zanto.desktop share/doc/zanto/LICENSE share/doc/zanto/NOTICE
             share/metainfo/zanto.metainfo.xml share/icons/hicolor/scalable/apps/zanto.svg
             libexec/xscreensaver/zanto)
foreach(size IN LISTS icon_sizes)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/zanto.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    string(APPEND failures "missing ${file}\n")
  endif()
endforeach()

# The hack in xscreensaver's folder is a relative link to the program.
if(IS_SYMLINK "${PREFIX}/libexec/xscreensaver/zanto")
  file(READ_SYMLINK "${PREFIX}/libexec/xscreensaver/zanto" target)
  if(NOT target STREQUAL "../../bin/zanto")
    string(APPEND failures "libexec/xscreensaver/zanto links to ${target}, not ../../bin/zanto\n")
  endif()
else()
  string(APPEND failures "libexec/xscreensaver/zanto is no link\n")
endif()

# The icons: RGBA PNGs of their folder's size (IHDR: width, height, depth 8, colour type 6).
foreach(size IN LISTS icon_sizes)
  set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/zanto.png")
  if(EXISTS "${png}")
    file(READ "${png}" header OFFSET 16 LIMIT 10 HEX)
    math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" side "${side}")
    string(LENGTH "${side}" digits)
    math(EXPR pad "8 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    if(NOT header STREQUAL "${zeros}${side}${zeros}${side}0806")
      string(APPEND failures "${size}x${size}/apps/zanto.png is not a ${size} x ${size} RGBA image: ${header}\n")
    endif()
  endif()
endforeach()

# The man page's header carries the version and the date that --version prints.
file(STRINGS "${PREFIX}/share/man/man1/zanto.1" th REGEX "^\\.TH ")
execute_process(COMMAND "${PREFIX}/bin/zanto" --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT th MATCHES "^\\.TH ZANTO 1 \"([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\" \"zanto ([0-9]+\\.[0-9]+\\.[0-9]+)\" ")
  string(APPEND failures "zanto.1 has no version and date in its header: ${th}\n")
elseif(NOT status EQUAL 0 OR NOT version MATCHES "^zanto ${CMAKE_MATCH_2} \\(${CMAKE_MATCH_1}\\)\n")
  string(APPEND failures "bin/zanto --version (${status}) is not the man page's \"${th}\":\n${version}\n")
endif()

# The program is installed as built, with its symbol table; --strip strips it.
find_program(READELF readelf REQUIRED)
function(sections_of file out)
  execute_process(COMMAND "${READELF}" -S -W "${file}" RESULT_VARIABLE status OUTPUT_VARIABLE sections)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf -S ${file}: ${status}")
  endif()
  set(${out} "${sections}" PARENT_SCOPE)
endfunction()
sections_of("${PREFIX}/bin/zanto" sections)
if(NOT sections MATCHES "\\.symtab")
  string(APPEND failures "bin/zanto was stripped by a plain install\n")
endif()
install_into("${PREFIX}-stripped" --strip)
sections_of("${PREFIX}-stripped/bin/zanto" sections)
if(sections MATCHES "\\.(symtab|debug_[a-z]+)")
  string(APPEND failures "bin/zanto installed with --strip still has a section ${CMAKE_MATCH_0}\n")
endif()
file(REMOVE_RECURSE "${PREFIX}-stripped")

# The desktop entry opens configure mode, with the program's icon.
if(EXISTS "${PREFIX}/share/applications/zanto.desktop")
  file(STRINGS "${PREFIX}/share/applications/zanto.desktop" entry)
  foreach(line IN ITEMS "[Desktop Entry]" "Type=Application" "Name=ZANTO" "Exec=zanto /c" "Icon=zanto")
    if(NOT line IN_LIST entry)
      string(APPEND failures "zanto.desktop lacks the line ${line}\n")
    endif()
  endforeach()
endif()

# The AppStream description is valid. Its id is the plain name of the program and of its
# desktop entry, which the validator would have in reverse-domain form: that warning alone is
# let through.
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --no-color "${PREFIX}/share/metainfo/zanto.metainfo.xml"
                OUTPUT_VARIABLE report ERROR_VARIABLE report)
string(REGEX MATCHALL "(^|\n)[EWI]: [^\n]*" issues "${report}")
foreach(issue IN LISTS issues)
  if(NOT issue MATCHES "^\n?W: zanto:[0-9]+: cid-desktopapp-is-not-rdns")
    string(APPEND failures "zanto.metainfo.xml:${issue}\n")
  endif()
endforeach()
if(NOT report MATCHES "(warnings: 1|Validation was successful)")
  string(APPEND failures "appstreamcli validate: ${report}\n")
endif()

# The description names the program and takes the convention of xscreensaver 6: --root in the
# command, --window-id added by the preview.
set(xml "${PREFIX}/share/xscreensaver/config/zanto.xml")
if(EXISTS "${xml}")
  file(READ "${xml}" text)
  if(NOT text MATCHES "<screensaver name=\"zanto\" _label=\"ZANTO\">" OR NOT text MATCHES "<command arg=\"--root\"/>")
    string(APPEND failures "zanto.xml does not describe the program zanto run with --root\n")
  endif()
  find_program(XMLLINT xmllint REQUIRED)
  execute_process(COMMAND "${XMLLINT}" --noout "${xml}" RESULT_VARIABLE status ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(APPEND failures "zanto.xml does not parse: ${output}\n")
  endif()
endif()

# The man page has the sections a reader looks for.
if(EXISTS "${PREFIX}/share/man/man1/zanto.1")
  file(READ "${PREFIX}/share/man/man1/zanto.1" page)
  foreach(section IN ITEMS NAME SYNOPSIS MODES "HOST OPTIONS" FILES ENVIRONMENT "EXIT STATUS")
    if(NOT page MATCHES "\n\\.SH \"?${section}\"?\n")
      string(APPEND failures "zanto.1 has no section ${section}\n")
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
