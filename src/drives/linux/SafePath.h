#pragma once

#include <string_view>

namespace velquarin {

// Names read from the mount table or sysfs are joined to the service's roots
// only through these checks, so that no such text can point outside them.

// One path component: not empty, not "." or "..", no '/' and no NUL.
bool isPlainName(std::string_view name);

// A relative path of plain names separated by single '/', such as "sda1" or
// "cciss/c0d0".
bool isPlainRelativePath(std::string_view path);

} // namespace velquarin
