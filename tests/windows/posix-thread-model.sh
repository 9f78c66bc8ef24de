#!/bin/sh
# Compiler launcher: runs the posix-thread-model twin of the MinGW-w64
# compiler given first (i686-w64-mingw32-g++-win32 -> ...-g++-posix), for
# GoogleTest and the test programs, which need std::mutex.
compiler=$1
shift
exec "${compiler%-win32}-posix" "$@"
