# Hardening as Debian builds its packages, for everything the project compiles
# and links (velquarin_hardening, one of the build flags): the strong stack
# protector, fortified C library calls and format strings checked, and on
# Linux also a position-independent executable and relocations resolved at
# start-up into a read-only table. Each flag only where the compiler and
# linker take it.
#
# On Windows the stack protector's guard and handlers, and the checked calls
# fortified code makes, are GCC's libssp, linked statically like the rest of
# the compiler's runtime: no DLL beyond Windows' own. PE images have neither
# PIE nor RELRO; what stands for them (relocations, DYNAMIC_BASE, NX_COMPAT)
# the linker sets for every program (WindowsProgram.cmake).
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

add_library(velquarin_hardening INTERFACE)
target_link_libraries(velquarin_build_flags INTERFACE velquarin_hardening)
if(NOT WIN32)
    check_pie_supported(LANGUAGES CXX)
    set_property(TARGET velquarin_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
endif()

check_cxx_compiler_flag(-fstack-protector-strong VELQUARIN_HAVE_STACK_PROTECTOR_STRONG)
if(VELQUARIN_HAVE_STACK_PROTECTOR_STRONG)
    target_compile_options(velquarin_hardening INTERFACE -fstack-protector-strong)
    # MinGW's compiler driver links libssp only when it sees the flag.
    if(WIN32)
        target_link_options(velquarin_hardening INTERFACE -fstack-protector-strong)
    endif()
endif()
set(CMAKE_REQUIRED_FLAGS -Wformat)
check_cxx_compiler_flag(-Werror=format-security VELQUARIN_HAVE_FORMAT_SECURITY)
unset(CMAKE_REQUIRED_FLAGS)
if(VELQUARIN_HAVE_FORMAT_SECURITY)
    target_compile_options(velquarin_hardening INTERFACE -Wformat -Werror=format-security)
endif()

# Fortified calls need an optimising build, and AddressSanitizer checks the
# same calls itself, so the sanitizer build goes without. Level 3 where the
# compiler and C library know it (GCC 12, glibc 2.34), else level 2, the
# highest MinGW-w64's headers know. Any level the compiler sets by itself is
# replaced, not redefined.
if(NOT VELQUARIN_SANITIZE)
    set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
    check_cxx_source_compiles("
        #include <cstring>
        #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
        #error fortify level 3 is not available
        #endif
        int main() { return 0; }" VELQUARIN_HAVE_FORTIFY_SOURCE_3)
    unset(CMAKE_REQUIRED_FLAGS)
    if(VELQUARIN_HAVE_FORTIFY_SOURCE_3)
        set(fortify_level 3)
    else()
        set(fortify_level 2)
    endif()
    target_compile_options(velquarin_hardening INTERFACE
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${fortify_level}>")
endif()

if(NOT WIN32)
    foreach(flag relro now)
        check_linker_flag(CXX "LINKER:-z,${flag}" VELQUARIN_HAVE_LINKER_Z_${flag})
        if(VELQUARIN_HAVE_LINKER_Z_${flag})
            target_link_options(velquarin_hardening INTERFACE "LINKER:-z,${flag}")
        endif()
    endforeach()
endif()
