#!/bin/sh
# Compiler launcher: runs the posix-thread-model twin of the MinGW-w64
# compiler given first (i686-w64-mingw32-g++-win32 -> ...-g++-posix), for
# GoogleTest and the test programs, which need std::mutex. A build folder
# configured when the posix compiler was the default still names that one.
compiler=$1
shift
compiler=${compiler%-win32}
exec "${compiler%-posix}-posix" "$@"
