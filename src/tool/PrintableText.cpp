#include "tool/PrintableText.h"

#include "tool/CharacterWidth.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace velquarin::tool {
namespace {

// The length of the well-formed UTF-8 sequence at the start of text (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t sequenceLength(std::string_view text, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // 0xC0 and 0xC1 could only start overlong forms, 0xF5 and above numbers past U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length)
        return 0;
    codePoint = lead & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at) {
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The smallest number each length holds: no overlong forms.
    static constexpr std::array<char32_t, 5> minimum{0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum[length] || surrogate || codePoint > 0x10FFFF)
        return 0;
    return length;
}

void appendHex(std::string& out, std::string_view prefix, unsigned value, int digits)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += prefix;
    // Goes from the highest digit down: for 0x1b with 2 digits, a shift of 4 gives "1" and a shift
    // of 0 gives "b".
    for (int digit = digits - 1; digit >= 0; --digit)
        out += hexDigits[(value >> (4 * digit)) & 0xF];
}

bool isControl(char32_t codePoint)
{
    // C1 controls count too, since some terminals act on them as on escape sequences.
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Unicode's format characters and separators (general categories Cf, Zl and
// Zp, as of Unicode 15.1): invisible, yet they join, hide, reorder text (the
// direction overrides and isolates) or break lines. The C libraries know no
// general categories.
bool isInvisible(char32_t codePoint)
{
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr std::array<Range, 21> ranges{
        {{0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891},
            {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F},
            {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
            {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}}};
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), codePoint,
        [](char32_t value, const Range& range) { return value < range.first; });
    return after != ranges.begin() && codePoint <= std::prev(after)->last;
}

// JSON's escape of a character: \uXXXX, as a surrogate pair beyond U+FFFF.
void appendJsonEscape(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        appendHex(out, "\\u", static_cast<unsigned>(codePoint), 4);
        return;
    }
    const auto offset = static_cast<unsigned>(codePoint - 0x10000);
    appendHex(out, "\\u", 0xD800 + (offset >> 10), 4);
    appendHex(out, "\\u", 0xDC00 + (offset & 0x3FF), 4);
}

// Calls character(sequence, codePoint) for every well-formed character and
// stray(byte) for every byte that is not part of one.
template <typename Character, typename Stray>
void forEachCharacter(std::string_view text, Character character, Stray stray)
{
    while (!text.empty()) {
        char32_t codePoint = 0;
        const auto length = sequenceLength(text, codePoint);
        if (length == 0) {
            stray(static_cast<unsigned char>(text[0]));
            // Skips one byte, not the length the lead byte promised, since the next may begin a
            // good character: C3 41 gives a stray C3 and then "A".
            text.remove_prefix(1);
            continue;
        }
        character(text.substr(0, length), codePoint);
        text.remove_prefix(length);
    }
}

} // namespace

std::string terminalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const auto escapeBytes = [&](std::string_view bytes) {
        for (const char byte : bytes)
            appendHex(out, "\\x", static_cast<unsigned char>(byte), 2);
    };
    forEachCharacter(
        text,
        [&](std::string_view sequence, char32_t codePoint) {
            if (codePoint == '\\')
                out += "\\\\";
            else if (isControl(codePoint) || isInvisible(codePoint))
                escapeBytes(sequence);
            else
                out += sequence;
        },
        [&](unsigned char byte) { appendHex(out, "\\x", byte, 2); });
    return out;
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    forEachCharacter(
        text,
        [&](std::string_view sequence, char32_t codePoint) {
            if (codePoint == '"') {
                out += "\\\"";
            } else if (codePoint == '\\') {
                // Two backslashes in the value, each escaped for JSON.
                out += "\\\\\\\\";
            } else if (isControl(codePoint) || isInvisible(codePoint)) {
                appendJsonEscape(out, codePoint);
            } else {
                out += sequence;
            }
        },
        [&](unsigned char byte) { appendHex(out, "\\\\x", byte, 2); });
    out += '"';
    return out;
}

std::size_t textWidth(std::string_view utf8)
{
    std::size_t width = 0;
    forEachCharacter(
        utf8, [&](std::string_view, char32_t codePoint) { width += characterWidth(codePoint); },
        [&](unsigned char) { ++width; });
    return width;
}

} // namespace velquarin::tool
