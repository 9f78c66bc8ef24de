#pragma once

#include <concepts>
#include <ostream>
#include <string>

namespace velquarin::test {

// One case of a table of test cases, which gtest shows and names its test by
// this name: a case struct derives from it.
struct NamedCase {
    const char* name;
};

template <std::derived_from<NamedCase> Case>
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// For INSTANTIATE_TEST_SUITE_P: each test is named by its case.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

} // namespace velquarin::test
