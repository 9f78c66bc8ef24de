#include "tool/CharacterWidth.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace velquarin::tool {
namespace {

// The C library's widths in its UTF-8 locale of its own, whatever LANG says;
// the program's own locale stays as it is.
class Utf8Locale {
public:
    Utf8Locale()
        : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{}))
    {
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    ~Utf8Locale()
    {
        if (locale_)
            freelocale(locale_);
    }

    locale_t get() const { return locale_; }

private:
    locale_t locale_;
};

} // namespace

std::size_t characterWidth(char32_t codePoint)
{
    // Most of every table, without switching locales.
    if (codePoint >= 0x20 && codePoint < 0x7F)
        return 1;
    static const Utf8Locale utf8;
    // Without that locale (a system that lacks it), one column each.
    if (!utf8.get())
        return 1;
    const locale_t previous = uselocale(utf8.get());
    const int width = wcwidth(static_cast<wchar_t>(codePoint));
    uselocale(previous);
    // What the C library does not know (unassigned) takes a column, as
    // terminals draw it.
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

} // namespace velquarin::tool
