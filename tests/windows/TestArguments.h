#pragma once

#include <string>
#include <vector>

namespace velquarin::test {

// The command-line arguments GoogleTest left over.
extern std::vector<std::string> testArguments;

} // namespace velquarin::test
