# Run by CPack: the modes in the .deb are Debian's whatever the umask of
# whoever packs. CPack takes both from the files it wrote, and the umask
# reaches those through mkdir and open.
if(NOT DEFINED CPACK_PACKAGE_FILES)
    # Before packing: every folder of the staging tree rwxr-xr-x. The files
    # already have the modes their install rules give them.
    file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
    foreach(folder IN LISTS folders)
        if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
            file(CHMOD "${folder}" DIRECTORY_PERMISSIONS
                OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
    endforeach()
    return()
endif()

# After packing: the members of the ar archive rw-r--r--. Each member's
# header holds its mode as octal text 40 bytes in, and its size 48 bytes in;
# the data that follows is padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE "${package}" package_size)
    set(offset 8) # after "!<arch>\n"
    while(offset LESS package_size)
        math(EXPR mode_offset "${offset} + 40")
        math(EXPR size_offset "${offset} + 48")
        file(READ "${package}" size OFFSET ${size_offset} LIMIT 10)
        execute_process(COMMAND printf "100644  "
            COMMAND dd "of=${package}" bs=1 seek=${mode_offset} conv=notrunc status=none
            COMMAND_ERROR_IS_FATAL ANY)
        string(STRIP "${size}" size)
        math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
    endwhile()
endforeach()
