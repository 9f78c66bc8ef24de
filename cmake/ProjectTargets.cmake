# How the project's own code is compiled and linked: warnings, hardening,
# reproducible file names, and the sanitizers or the fuzzer's coverage in the
# builds that ask for them. Each module adds its part to velquarin_build_flags;
# velquarin_link_build_flags() links it into every target of the project.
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
