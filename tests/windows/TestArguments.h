#pragma once

#include <string>
#include <vector>

namespace velquarin::testing {

// The command-line arguments GoogleTest left over.
extern std::vector<std::string> testArguments;

} // namespace velquarin::testing
