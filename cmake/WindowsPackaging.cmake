# The download for Windows users: `cpack -G ZIP` in the windows build folder
# packs what `cmake --install` installs (Velquarin.exe, README.txt,
# LICENSE.txt, and velquarin-drives.exe with its manual velquarin-drives.txt)
# into Velquarin-VERSION-win32.zip, in one folder of that name.

# Installed, the programs are signed when the environment names the vendor's
# certificate and key (SignWindowsPrograms.cmake); the build folder's are
# never touched.
install(CODE "
    set(VELQUARIN_SIGNED_PROGRAMS \"$<TARGET_FILE_NAME:Velquarin>;$<TARGET_FILE_NAME:velquarin-drives>\")
    set(VELQUARIN_SIGNED_DESCRIPTION \"Velquarin 2000\")
    set(VELQUARIN_SIGNED_URL \"${PROJECT_HOMEPAGE_URL}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/SignWindowsPrograms.cmake\")")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Velquarin)
set(CPACK_PACKAGE_VENDOR "Tolbrena")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "Velquarin-${PROJECT_VERSION}-win32")
# Every member is stamped with the build's time, whoever packs, whenever and
# wherever: zip keeps local times, so they are taken in UTC.
file(CONFIGURE OUTPUT CPackProjectConfig.cmake
    CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${VELQUARIN_SOURCE_DATE_EPOCH})\nset(ENV{TZ} UTC0)\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
