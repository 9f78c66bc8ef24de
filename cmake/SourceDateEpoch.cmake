# The time every artefact of a build is stamped with, so that two builds of
# one commit are byte for byte the same: SOURCE_DATE_EPOCH from the
# environment when it is set, else the time of the last commit when the
# source folder is a git checkout of its own, else (a source tarball, say)
# the time of the release in debian/changelog, VELQUARIN_RELEASE_TIME, as
# dpkg-buildpackage takes it. Sets VELQUARIN_SOURCE_DATE_EPOCH and says
# where it came from.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(VELQUARIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(velquarin_time_source "SOURCE_DATE_EPOCH")
else()
    unset(VELQUARIN_SOURCE_DATE_EPOCH)
    find_package(Git QUIET)
    if(GIT_FOUND)
        # A tarball unpacked inside another checkout must not take that
        # checkout's history for its own.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE top_level OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
        if(git_status EQUAL 0)
            file(REAL_PATH "${top_level}" top_level)
        endif()
        if(git_status EQUAL 0 AND top_level STREQUAL source_dir)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
            if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
                set(VELQUARIN_SOURCE_DATE_EPOCH ${commit_time})
                set(velquarin_time_source "the last commit")
            endif()
        endif()
    endif()
    if(NOT DEFINED VELQUARIN_SOURCE_DATE_EPOCH)
        set(VELQUARIN_SOURCE_DATE_EPOCH ${VELQUARIN_RELEASE_TIME})
        set(velquarin_time_source "the release in debian/changelog")
    endif()
endif()
if(NOT VELQUARIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '${VELQUARIN_SOURCE_DATE_EPOCH}'")
endif()
message(STATUS "Build time stamp: ${VELQUARIN_SOURCE_DATE_EPOCH}, from ${velquarin_time_source}")
