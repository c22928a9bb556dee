# Installs the build tree into a fresh prefix and checks what lands there.
#
#   cmake -DBUILD=<build tree> -DPREFIX=<empty folder to install into> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(failures "")
foreach(file IN ITEMS bin/zanto share/man/man1/zanto.1 share/xscreensaver/config/zanto.xml
                      share/applications/zanto.desktop)
  if(NOT EXISTS "${PREFIX}/${file}")
    string(APPEND failures "missing ${file}\n")
  endif()
endforeach()

# The program runs from there.
execute_process(COMMAND "${PREFIX}/bin/zanto" --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^zanto ")
  string(APPEND failures "bin/zanto --version: ${status} ${version}\n")
endif()

# The program is installed stripped: no symbol table, no debug information.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND "${READELF}" -S -W "${PREFIX}/bin/zanto" RESULT_VARIABLE status OUTPUT_VARIABLE sections)
if(NOT status EQUAL 0)
  string(APPEND failures "readelf -S bin/zanto: ${status}\n")
elseif(sections MATCHES "\\.(symtab|debug_[a-z]+)")
  string(APPEND failures "bin/zanto is not stripped: it has a section ${CMAKE_MATCH_0}\n")
endif()

# The desktop entry opens configure mode.
if(EXISTS "${PREFIX}/share/applications/zanto.desktop")
  file(STRINGS "${PREFIX}/share/applications/zanto.desktop" entry)
  foreach(line IN ITEMS "[Desktop Entry]" "Type=Application" "Name=ZANTO" "Exec=zanto /c")
    if(NOT line IN_LIST entry)
      string(APPEND failures "zanto.desktop lacks the line ${line}\n")
    endif()
  endforeach()
endif()

# The description names the program and takes the convention of xscreensaver 6: --root in the
# command, --window-id added by the preview.
set(xml "${PREFIX}/share/xscreensaver/config/zanto.xml")
if(EXISTS "${xml}")
  file(READ "${xml}" text)
  if(NOT text MATCHES "<screensaver name=\"zanto\" _label=\"ZANTO\">" OR NOT text MATCHES "<command arg=\"--root\"/>")
    string(APPEND failures "zanto.xml does not describe the program zanto run with --root\n")
  endif()
  find_program(XMLLINT xmllint)
  if(XMLLINT)
    execute_process(COMMAND "${XMLLINT}" --noout "${xml}" RESULT_VARIABLE status ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      string(APPEND failures "zanto.xml does not parse: ${output}\n")
    endif()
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
