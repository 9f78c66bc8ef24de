# What every Windows program of the project is built with.
#
# One version number: project(VERSION) gives the version record's fixed part
# and its texts (major "." two-digit minor, as in "1.00"), VELQUARIN_VERSION_TEXT,
# and the manifests' assembly version, VELQUARIN_VERSION_QUAD.
if(PROJECT_VERSION_MINOR GREATER 99)
    message(FATAL_ERROR "The version record shows the minor version in two digits, not ${PROJECT_VERSION_MINOR}")
endif()
if(PROJECT_VERSION_MINOR LESS 10)
    set(VELQUARIN_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(VELQUARIN_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
set(VELQUARIN_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# velquarin_windows_program(TARGET DESCRIPTION): the program TARGET.exe gets
# its version record, with DESCRIPTION as its FileDescription. It loads on
# Windows XP SP3 and later: the header says 5.1, and the imports are what XP
# has (tests/windows/check-pe-image.sh). Release builds are stripped, and
# stamped with the build's time stamp rather than the clock, so that two
# builds of one commit are the same file.
function(velquarin_windows_program target description)
    set(VELQUARIN_PROGRAM_NAME ${target})
    set(VELQUARIN_PROGRAM_DESCRIPTION "${description}")
    set(record ${CMAKE_CURRENT_BINARY_DIR}/resources/${target}-version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/Version.rc.in ${record} @ONLY)
    target_sources(${target} PRIVATE ${record})
    target_link_options(${target} PRIVATE
        -Wl,--major-os-version,5,--minor-os-version,1
        -Wl,--major-subsystem-version,5,--minor-subsystem-version,1
        $<$<CONFIG:Release>:-s>
    )
    set_target_properties(${target} PROPERTIES
        CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${VELQUARIN_SOURCE_DATE_EPOCH}")
endfunction()
