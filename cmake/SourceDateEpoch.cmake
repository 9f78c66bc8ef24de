# The time every artefact of a build is stamped with, so that two builds of
# one commit are byte for byte the same: SOURCE_DATE_EPOCH from the
# environment when it is set, else the time of the last commit, else (no git,
# no history) 0. Sets VELQUARIN_SOURCE_DATE_EPOCH.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(VELQUARIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    set(VELQUARIN_SOURCE_DATE_EPOCH 0)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
        if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
            set(VELQUARIN_SOURCE_DATE_EPOCH ${commit_time})
        endif()
    endif()
endif()
if(NOT VELQUARIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '${VELQUARIN_SOURCE_DATE_EPOCH}'")
endif()
