# CPack's pre-build script for the Debian package: adds to the staged tree what Debian's policy
# asks of every package. Its variables come from dist/package.cmake through CPackConfig.cmake.
#   doc/zanto/copyright      the licence and the notice, as the package's copyright file
#   doc/zanto/changelog.gz   the release, in the changelog format of a native package
#   man1/zanto.1.gz          the manual page, compressed
# gzip -n leaves the name and time out, so the same input gives the same bytes.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/${CPACK_ZANTO_DOCDIR}")

set(copyright "")
foreach(source IN LISTS CPACK_ZANTO_COPYRIGHT_SOURCES)
  file(READ "${source}" text)
  string(APPEND copyright "${text}\n")
endforeach()
# The notice names the GPL among the licences of Unifont's glyphs.
string(APPEND copyright "On Debian systems the GNU General Public License version 2 is in\n"
                        "/usr/share/common-licenses/GPL-2.\n")
file(WRITE "${doc}/copyright" "${copyright}")

# The date in the form the changelog takes (RFC 5322), at noon UTC of the build's date.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" ymd "${CPACK_ZANTO_DATE}")
set(year ${CMAKE_MATCH_1})
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR index "${month} - 1")
list(GET months ${index} month_name)
# The weekday by Sakamoto's method (0 Sunday).
set(y ${year})
if(month LESS 3)
  math(EXPR y "${year} - 1")
endif()
set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
list(GET offsets ${index} t)
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${t} + ${day}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
list(GET weekdays ${weekday} weekday_name)
if(day LESS 10)
  set(day "0${day}")
endif()
file(WRITE "${doc}/changelog"
     "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000\n")

foreach(file IN ITEMS "${doc}/changelog" "${usr}/${CPACK_ZANTO_MANDIR}/man1/zanto.1")
  execute_process(COMMAND gzip -9 -n -f "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file}: ${status}")
  endif()
endforeach()
