# What the Debian source package says of the release, read before project():
# debian/changelog's newest entry gives the version (as the user sees it,
# "2.05"), the release date and its notes; debian/control the summary, the
# long description and the homepage. Each is written there only. Sets
# VELQUARIN_VERSION, VELQUARIN_VERSION_MAJOR and VELQUARIN_VERSION_MINOR (as
# numbers), VELQUARIN_RELEASE_DATE (YYYY-MM-DD), VELQUARIN_RELEASE_TIME (its
# seconds since 1970, as dpkg stamps the package), VELQUARIN_RELEASE_NOTES
# (one line per item), VELQUARIN_SUMMARY, VELQUARIN_DESCRIPTION (paragraphs
# apart by an empty line) and VELQUARIN_HOMEPAGE.
set(velquarin_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set(velquarin_control ${CMAKE_CURRENT_LIST_DIR}/../debian/control)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velquarin_changelog} ${velquarin_control})

# The newest entry: its heading, its items, its trailer line.
file(STRINGS ${velquarin_changelog} changelog)
list(GET changelog 0 heading)
if(NOT heading MATCHES "^velquarin \\(([0-9]+)\\.([0-9][0-9])\\) ")
    message(FATAL_ERROR "debian/changelog's first entry is not for a version MAJOR.MINOR with two digits of minor "
        "(as the Windows version records show it): ${heading}")
endif()
set(VELQUARIN_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2})
set(VELQUARIN_VERSION_MAJOR ${CMAKE_MATCH_1})
math(EXPR VELQUARIN_VERSION_MINOR ${CMAKE_MATCH_2})
set(VELQUARIN_RELEASE_NOTES)
foreach(line IN LISTS changelog)
    if(line MATCHES "^  \\* (.*)")
        list(APPEND VELQUARIN_RELEASE_NOTES "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .*>  (.*)$")
        set(release_stamp "${CMAKE_MATCH_1}")
        break()
    endif()
endforeach()
if(NOT DEFINED release_stamp OR NOT VELQUARIN_RELEASE_NOTES)
    message(FATAL_ERROR "debian/changelog's first entry has no items or no trailer line")
endif()
execute_process(COMMAND date --utc --date "${release_stamp}" +%F%n%s
    OUTPUT_VARIABLE release_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" release_date "${release_date}")
list(GET release_date 0 VELQUARIN_RELEASE_DATE)
list(GET release_date 1 VELQUARIN_RELEASE_TIME)

# The binary package's description: the synopsis, then the lines indented by
# one space, " ." an empty line.
file(STRINGS ${velquarin_control} control)
set(in_description FALSE)
set(VELQUARIN_DESCRIPTION)
foreach(line IN LISTS control)
    if(line MATCHES "^Homepage: (.*)")
        set(VELQUARIN_HOMEPAGE "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Description: (.*)")
        set(VELQUARIN_SUMMARY "${CMAKE_MATCH_1}")
        set(in_description TRUE)
    elseif(in_description AND line STREQUAL " .")
        string(APPEND VELQUARIN_DESCRIPTION "\n")
    elseif(in_description AND line MATCHES "^ (.*)")
        string(APPEND VELQUARIN_DESCRIPTION "${CMAKE_MATCH_1}\n")
    else()
        set(in_description FALSE)
    endif()
endforeach()
if(NOT VELQUARIN_SUMMARY OR NOT VELQUARIN_DESCRIPTION OR NOT VELQUARIN_HOMEPAGE)
    message(FATAL_ERROR "debian/control gives no Homepage or no Description with a long description")
endif()
