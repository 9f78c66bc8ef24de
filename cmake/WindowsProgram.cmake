# What every Windows program of the project is built with.
#
# One version: the version records' texts and the zip's name are the
# project's version as debian/changelog spells it ("2.05"), the records' fixed
# part and the manifests' assembly version its numbers (2.5.0.0).
set(VELQUARIN_VERSION_TEXT ${PROJECT_VERSION})
set(VELQUARIN_VERSION_QUAD "${VELQUARIN_VERSION_MAJOR}.${VELQUARIN_VERSION_MINOR}.0.0")

# What every program's manifest says (resources/windows/Shared.manifest.in):
# it runs as the user who starts it, and knows every Windows after XP. Each
# program's manifest template has it as @VELQUARIN_MANIFEST_SHARED@.
set(manifest_shared ${PROJECT_SOURCE_DIR}/resources/windows/Shared.manifest.in)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest_shared})
file(READ ${manifest_shared} VELQUARIN_MANIFEST_SHARED)
string(REGEX REPLACE "\n$" "" VELQUARIN_MANIFEST_SHARED "${VELQUARIN_MANIFEST_SHARED}")

# The version records' LegalCopyright: the licence's copyright line.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VELQUARIN_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT VELQUARIN_COPYRIGHT)
    message(FATAL_ERROR "LICENSE has no line starting with \"Copyright \" for the version record")
endif()

# The programs have one thread: no function-local static needs a guard
# against another, and with GCC 13 and later (win32 thread model) the guard
# would wait on condition variables, which Windows XP lacks.
target_compile_options(velquarin_build_flags INTERFACE -fno-threadsafe-statics)

# velquarin_windows_program(TARGET DESCRIPTION): the program TARGET.exe gets
# its version record, with DESCRIPTION as its FileDescription. It loads on
# Windows XP SP3 and later: the header says 5.1, and the imports are what XP
# has (tests/windows/check-pe-image.sh); src/platform/win32 stands in for what the
# compiler's runtime would import from later ones. Its header asks, as MSVC's
# defaults do, for a randomised base address (the relocations stay in), no
# code run from data, and no remapping of its registry and files on a
# terminal server, whose per-user views it does not need. Release builds are
# stripped, and stamped with the build's time stamp rather than the clock, so
# that two builds of one commit are the same file.
function(velquarin_windows_program target description)
    set(VELQUARIN_PROGRAM_NAME ${target})
    set(VELQUARIN_PROGRAM_DESCRIPTION "${description}")
    set(record ${CMAKE_CURRENT_BINARY_DIR}/resources/${target}-version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/Version.rc.in ${record} @ONLY)
    target_sources(${target} PRIVATE ${record})
    target_link_libraries(${target} PRIVATE velquarin_xp_runtime)
    target_link_options(${target} PRIVATE
        -Wl,--major-os-version,5,--minor-os-version,1
        -Wl,--major-subsystem-version,5,--minor-subsystem-version,1
        -Wl,--dynamicbase,--nxcompat,--tsaware
        $<$<CONFIG:Release>:-s>
    )
    set_target_properties(${target} PROPERTIES
        CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${VELQUARIN_SOURCE_DATE_EPOCH}")
endfunction()
