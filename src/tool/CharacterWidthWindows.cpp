#include "tool/CharacterWidth.h"

namespace velquarin::tool {

// Windows' C library has no table of widths. What the Windows program puts in
// its cells, letters, kinds, numbers and the system's failure texts, takes a
// column a character in the languages that Wine and this program's tests see.
std::size_t characterWidth(char32_t)
{
    return 1;
}

} // namespace velquarin::tool
