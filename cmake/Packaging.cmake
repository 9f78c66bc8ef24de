# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` installs: the program, its desktop entry, icon and metainfo.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquarin)
set(CPACK_PACKAGE_VENDOR "Tolbrena")
set(CPACK_PACKAGE_CONTACT "Tolbrena <support@tolbrena.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.tolbrena.com")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Library dependencies come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
