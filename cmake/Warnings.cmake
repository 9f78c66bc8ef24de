# The warnings the project's own code is held to. Every target of the project
# links velquarin_warnings; third-party sources built here (GoogleTest) do not,
# so they keep their own flags.
add_library(velquarin_warnings INTERFACE)
target_compile_options(velquarin_warnings INTERFACE -Wall -Wextra $<$<BOOL:${VELQUARIN_WERROR}>:-Werror>)
