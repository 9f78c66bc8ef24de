# What the Linux programs install besides themselves, as debian/rules and
# users' `cmake --install` install them: the AppStream metainfo and the
# manual page velquarin(1). The package's copyright file and changelog are
# debhelper's, from debian/.
include(GNUInstallDirs)

# Gzips SOURCE into OUTPUT as Debian wants documentation: best compression,
# no name or time stamp in the header. The file is only rewritten when its
# content changes.
function(velquarin_gzip source output)
    execute_process(COMMAND gzip -9 --no-name --stdout ${source}
        OUTPUT_FILE ${output}.new COMMAND_ERROR_IS_FATAL ANY)
    file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
    file(REMOVE ${output}.new)
endfunction()

# XML paragraphs of TEXT (paragraphs apart by an empty line), each line
# indented by INDENT.
function(velquarin_xml_paragraphs variable text indent)
    string(STRIP "${text}" text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE "\n" "\n${indent}  " text "${text}")
    string(REPLACE "\n${indent}  \n${indent}  " "\n${indent}</p>\n${indent}<p>\n${indent}  " text "${text}")
    set(${variable} "${indent}<p>\n${indent}  ${text}\n${indent}</p>" PARENT_SCOPE)
endfunction()

# AppStream metainfo: the package's long description and the release's
# notes, as paragraphs.
velquarin_xml_paragraphs(VELQUARIN_DESCRIPTION_XML "${VELQUARIN_DESCRIPTION}" "    ")
list(JOIN VELQUARIN_RELEASE_NOTES "\n\n" notes)
velquarin_xml_paragraphs(VELQUARIN_RELEASE_NOTES_XML "${notes}" "        ")
# The developer, in the form the building release's AppStream reads:
# <developer> from AppStream 1.0 on (Debian 13), which calls <developer_name>
# deprecated; <developer_name> before (Debian 12's 0.16 knows no <developer>).
# AppStream 1.0 still reads <developer_name>, so a package built on 12 names
# the developer on 13 too.
find_program(VELQUARIN_APPSTREAMCLI appstreamcli)
set(appstream_version 1.0)
if(VELQUARIN_APPSTREAMCLI)
    execute_process(COMMAND ${VELQUARIN_APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_version)
    string(REGEX MATCH "[0-9]+\\.[0-9.]+" appstream_version "${appstream_version}")
endif()
if(appstream_version VERSION_LESS 1.0)
    set(VELQUARIN_DEVELOPER_XML "  <developer_name>Tolbrena</developer_name>")
else()
    set(VELQUARIN_DEVELOPER_XML "  <developer id=\"com.tolbrena\">\n    <name>Tolbrena</name>\n  </developer>")
endif()
set(velquarin_metainfo com.tolbrena.velquarin.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/${velquarin_metainfo}.in ${velquarin_metainfo} @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${velquarin_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page velquarin(1).
configure_file(${PROJECT_SOURCE_DIR}/resources/velquarin.1.in velquarin.1 @ONLY)
velquarin_gzip(${PROJECT_BINARY_DIR}/velquarin.1 ${PROJECT_BINARY_DIR}/velquarin.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/velquarin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A stripped program keeps no .comment (the compilers' version strings)
# either, as Debian's dh_strip strips it.
foreach(program velquarin velquarin-drives)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()
