#pragma once

#include <string>
#include <vector>

namespace velquarin::win32 {

// The arguments after the program's name, in UTF-8, from the command line as
// Windows keeps it, in UTF-16: main()'s are in the ANSI code page, where
// characters it lacks arrive as look-alikes ("＝" as "=", "Ｃ" as "C").
// Throws std::bad_alloc when the system cannot split the line.
std::vector<std::string> commandLineArguments();

} // namespace velquarin::win32
