# What the Linux program ships with besides itself, and the Debian package of
# it all: `cpack -G DEB` in the build folder packs what `cmake --install`
# installs. Everything that names a version takes it from project(VERSION).
include(GNUInstallDirs)

execute_process(COMMAND date --utc --rfc-email --date "${VELQUARIN_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE VELQUARIN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(CPACK_PACKAGE_NAME velquarin)
set(CPACK_PACKAGE_VENDOR "Tolbrena")
set(CPACK_PACKAGE_CONTACT "Tolbrena <support@tolbrena.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
file(READ ${PROJECT_SOURCE_DIR}/resources/description.txt CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/resources/description.txt ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(velquarin_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

# Gzips SOURCE into OUTPUT as Debian wants documentation: best compression,
# no name or time stamp in the header. The file is only rewritten when its
# content changes.
function(velquarin_gzip source output)
    execute_process(COMMAND gzip -9 --no-name --stdout ${source}
        OUTPUT_FILE ${output}.new COMMAND_ERROR_IS_FATAL ANY)
    file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
    file(REMOVE ${output}.new)
endfunction()

# AppStream metainfo: the long description, as paragraphs.
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" description)
string(REPLACE "\n" "\n      " description "${description}")
string(REPLACE "\n      \n      " "\n    </p>\n    <p>\n      " description "${description}")
set(VELQUARIN_DESCRIPTION_XML "    <p>\n      ${description}\n    </p>")
set(velquarin_metainfo com.tolbrena.velquarin.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/${velquarin_metainfo}.in ${velquarin_metainfo} @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${velquarin_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page velquarin(1).
configure_file(${PROJECT_SOURCE_DIR}/resources/velquarin.1.in velquarin.1 @ONLY)
velquarin_gzip(${PROJECT_BINARY_DIR}/velquarin.1 ${PROJECT_BINARY_DIR}/velquarin.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/velquarin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence as a machine-readable copyright file, and the changelog. The
# licence text is LICENSE's, one space in, an empty line as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " VELQUARIN_LICENSE_TEXT " ${license}")
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in changelog @ONLY)
velquarin_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${velquarin_doc_dir})

# What lintian reports and is meant so, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})

# A stripped program keeps no .comment (the compilers' version strings)
# either, as Debian strips it.
foreach(program velquarin velquarin-drives)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Library dependencies come from dpkg-shlibdeps. Qt loads its Wayland plugin
# at run time: without it the program cannot show its window natively on a
# Wayland desktop that has no XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# CPack stamps every file, directory and archive member with SOURCE_DATE_EPOCH
# when it is set, and leaves the time out of gzip headers: the build's time,
# whoever runs cpack and whenever.
file(CONFIGURE OUTPUT CPackProjectConfig.cmake
    CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${VELQUARIN_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebModes.cmake)
include(CPack)
