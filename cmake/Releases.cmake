# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual's footer and the software centre's releases are taken from debian/changelog, where
# the version is kept: written into the build folder as they are installed.
set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS ${changelog} entries REGEX "^teien \\(|^ -- ")
set(releases "")
set(version "")
set(newest_date "")
foreach(line IN LISTS entries)
  if(line MATCHES "^teien \\(([^)]+)\\)")
    set(version ${CMAKE_MATCH_1})
  elseif(line MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    if(month LESS 10)
      set(month 0${month})
    endif()
    set(day ${CMAKE_MATCH_1})
    if(day LESS 10)
      set(day 0${day})
    endif()
    set(date ${CMAKE_MATCH_3}-${month}-${day})
    if(newest_date STREQUAL "")
      set(newest_date ${date})
    endif()
    string(APPEND releases "    <release version=\"${version}\" date=\"${date}\"/>\n")
  endif()
endforeach()

file(READ ${PROJECT_SOURCE_DIR}/docs/teien.6 manual)
string(REGEX REPLACE "^\\.TH TEIEN 6 \"[^\"]*\" \"[^\"]*\""
  ".TH TEIEN 6 \"${newest_date}\" \"teien ${PROJECT_VERSION}\"" manual "${manual}")
file(WRITE ${PROJECT_BINARY_DIR}/teien.6 "${manual}")

file(READ ${PROJECT_SOURCE_DIR}/packaging/${TEIEN_APP_ID}.metainfo.xml metainfo)
string(REGEX REPLACE "<releases>.*</releases>" "<releases>\n${releases}  </releases>" metainfo
  "${metainfo}")
file(WRITE ${PROJECT_BINARY_DIR}/${TEIEN_APP_ID}.metainfo.xml "${metainfo}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/teien.6
  ${PROJECT_SOURCE_DIR}/packaging/${TEIEN_APP_ID}.metainfo.xml)
