# What every target of the project is made with. velquarin_build_flags: how
# the project's own code is compiled and linked (warnings, hardening,
# reproducible file names, and the sanitizers or the fuzzer's coverage in the
# builds that ask for them), to which each module adds its part, and which
# velquarin_link_build_flags() links into every target. And
# velquarin_target_headers(), by which each target exports its own headers.
add_library(velquarin_build_flags INTERFACE)

# velquarin_link_build_flags(): every target that compiles or links code, in
# every folder of the source tree, links velquarin_build_flags, so that no
# target can be made without them. Folders from outside the source tree
# (GoogleTest's, for the Windows tests) keep their own flags. Called once,
# after the last target has been made.
function(velquarin_link_build_flags)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_property(type TARGET ${target} PROPERTY TYPE)
            if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
                target_link_libraries(${target} PRIVATE velquarin_build_flags)
            endif()
        endforeach()
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        foreach(subfolder IN LISTS subfolders)
            cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subfolder}" NORMALIZE inside)
            if(inside)
                list(APPEND folders ${subfolder})
            endif()
        endforeach()
    endwhile()
endfunction()

# velquarin_target_headers(TARGET PUBLIC|PRIVATE|INTERFACE [HEADERS NAME...]
#                          [EXCEPT NAME...])
# TARGET, and unless PRIVATE whatever links it, includes the headers of the
# current folder (every one, those of HEADERS, or all but those of EXCEPT) by
# their path under src/, as "drives/linux/MountTable.h". The folders of src/
# nest (drives/linux in drives), so each target's headers are links in a tree
# of its own in the build folder, and a header is found only through a target
# that exports it: the build holds each target to the layers it links.
function(velquarin_target_headers target scope)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS;EXCEPT")
    if(NOT arg_HEADERS)
        file(GLOB arg_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        if(arg_EXCEPT)
            list(REMOVE_ITEM arg_HEADERS ${arg_EXCEPT})
        endif()
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/headers/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS arg_HEADERS)
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC COPY_ON_ERROR)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()
