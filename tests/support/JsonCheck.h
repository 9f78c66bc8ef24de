#pragma once

#include <string>

namespace velquarin::test {

// Parses text with Python's json module, strictly (UTF-8, one document), and
// gives what the Python expression over the parsed document `j` prints; or
// "invalid JSON: <Python's message>".
std::string evaluateJson(const std::string& text, const std::string& expression);

// One line per drive, keys sorted: {"driveType": 2, "kind": "fixed", ...}.
std::string drivesOfJson(const std::string& text);

} // namespace velquarin::test
