# Two builds of one commit are byte for byte the same, whatever folder they
# run in and whenever they run: every tool the build runs, and CPack for the
# Windows zip, works with VELQUARIN_SOURCE_DATE_EPOCH, and no absolute source
# path reaches a binary.

# Tools run as custom commands see the build's time: Qt's resource compiler
# stores SOURCE_DATE_EPOCH as the embedded files' modification time, in place
# of the time the file happens to have in this checkout. A launcher of custom
# commands is a property of folders or of the whole build, not of targets
# (CMake's Ninja generator reads no target's), and the build runs Qt's
# resource compiler in more than one folder.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VELQUARIN_SOURCE_DATE_EPOCH}")

# File names that the compiler writes (__FILE__, debug information) are
# relative to the checkout: one of the build flags.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. VELQUARIN_HAVE_FILE_PREFIX_MAP)
if(VELQUARIN_HAVE_FILE_PREFIX_MAP)
    target_compile_options(velquarin_build_flags INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()

# Folders that installing creates are rwxr-xr-x, not group-writable under a
# umask of 002; a stricter umask still takes from that (mkdir applies it),
# which the Debian package's dh_fixperms sets right again.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
