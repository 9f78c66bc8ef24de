/*
 * Pins down two path checks: a plain name is a single path component, a relative path is plain
 * names joined by single slashes, and neither may be empty or contain "." or ".." as a component.
 */
#include "drives/linux/SafePath.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velquarin {
namespace {

TEST(SafePath, PlainNamesOnly)
{
    for (const char* good : {"sda1", "dm-0", "vg-root", ".hidden", "a..b"})
        EXPECT_TRUE(isPlainName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/", "../x"})
        EXPECT_FALSE(isPlainName(bad)) << bad;
    // The length is given because the view would otherwise end at the NUL and "sd" would pass.
    EXPECT_FALSE(isPlainName(std::string_view("sd\0a", 4)));
}

TEST(SafePath, RelativePathsOfPlainNames)
{
    for (const char* good : {"sda1", "cciss/c0d0", "a/b/c"})
        EXPECT_TRUE(isPlainRelativePath(good)) << good;
    for (const char* bad : {"", "/sda", "sda/", "a//b", "../sda", "a/../b", "a/./b", ".", ".."})
        EXPECT_FALSE(isPlainRelativePath(bad)) << bad;
}

} // namespace
} // namespace velquarin
