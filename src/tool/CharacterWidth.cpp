#include "tool/CharacterWidth.h"

#include <clocale>
#include <cwchar>
#include <locale.h>
#include <memory>
#include <type_traits>

namespace velquarin::tool {

std::size_t characterWidth(char32_t codePoint)
{
    // Most of every table, without switching locales.
    if (codePoint >= 0x20 && codePoint < 0x7F)
        return 1;
    // The C library's widths in a UTF-8 locale of its own, whatever LANG says;
    // the program's own locale stays as it is.
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> utf8(
        newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{}), freelocale);
    // Without that locale (a system that lacks it), one column each.
    if (!utf8)
        return 1;
    const locale_t previous = uselocale(utf8.get());
    const int width = wcwidth(static_cast<wchar_t>(codePoint));
    uselocale(previous);
    // What the C library does not know (unassigned) takes a column, as
    // terminals draw it.
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

} // namespace velquarin::tool
