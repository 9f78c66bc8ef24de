# The warnings the project's own code is held to, one of the project's build
# flags (cmake/ProjectTargets.cmake); third-party sources built here
# (GoogleTest) keep their own.
add_library(velquarin_warnings INTERFACE)
target_compile_options(velquarin_warnings INTERFACE -Wall -Wextra $<$<BOOL:${VELQUARIN_WERROR}>:-Werror>)
target_link_libraries(velquarin_build_flags INTERFACE velquarin_warnings)
