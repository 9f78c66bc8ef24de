#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts from the system (mount points, sources) are anyone's: a FUSE mount
// names its source freely. Printed, they can neither move the cursor, break a
// line or the JSON around them nor hide or reorder what follows (direction
// overrides), and two different texts never print alike: undoing "\\" and
// "\xHH" (printf's %b) gives back the exact bytes.

namespace velquarin::tool {

// For the terminal: a backslash as \\, control characters (C0, DEL, C1),
// Unicode's invisible format characters and line and paragraph separators
// (general categories Cf, Zl, Zp) byte by byte, and bytes that are not UTF-8
// as \xHH, everything else as it is.
std::string terminalText(std::string_view text);

// A JSON string literal, quotes included, whose value is the text with a
// backslash as \\ and bytes that are not UTF-8 as \xHH (JSON holds no raw
// bytes); control and invisible characters are JSON's own escapes (\uXXXX)
// of themselves.
std::string jsonString(std::string_view text);

// How many columns terminalText's result takes on a terminal: by each
// character's width (characterWidth), whatever the user's locale.
std::size_t textWidth(std::string_view utf8);

} // namespace velquarin::tool
