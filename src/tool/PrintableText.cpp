/*
 * Escapes text for the terminal or for JSON by splitting it into well-formed UTF-8 characters and
 * stray bytes. forEachCharacter does the splitting with sequenceLength, and terminalText and
 * jsonString each supply what to write for the two cases. Text without backslashes, quotes,
 * controls or stray bytes passes through unchanged.
 */
#include "tool/PrintableText.h"

namespace velquarin::tool {
namespace {

// The length of the well-formed UTF-8 sequence at the start of text (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t sequenceLength(std::string_view text, char32_t& codePoint)
{
    // The text must not be empty; the loop in forEachCharacter sees to that.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // C0 and C1 are left out, as they could begin nothing but overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t at = 1; at < length; ++at) {
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The lead byte alone does not settle these cases: E0 80 80 decodes to 0, below the 0x800 its
    // length calls for, and F4 90 80 80 decodes to 0x110000.
    if (codePoint < minimum || surrogate || codePoint > 0x10FFFF)
        return 0;
    return length;
}

bool isControl(char32_t codePoint)
{
    // C1 controls count too, since some terminals act on them as on escape sequences.
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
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
        // Works on bytes, not the code point, so U+009B comes out as \xc2\x9b and undoing it
        // restores the same two bytes.
        for (const char byte : bytes)
            appendHex(out, "\\x", static_cast<unsigned char>(byte), 2);
    };
    forEachCharacter(
        text,
        [&](std::string_view sequence, char32_t codePoint) {
            if (codePoint == '\\')
                out += "\\\\";
            else if (isControl(codePoint))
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
    // A stray byte is written with two backslashes, because JSON decoding takes one away: FF is
    // printed as \\xff and its value reads \xff.
    forEachCharacter(
        text,
        [&](std::string_view sequence, char32_t codePoint) {
            if (codePoint == '"') {
                out += "\\\"";
            } else if (codePoint == '\\') {
                // Two backslashes in the value, each escaped for JSON.
                out += "\\\\\\\\";
            } else if (isControl(codePoint)) {
                // Four digits are enough, as isControl accepts nothing above 0x9F.
                appendHex(out, "\\u", static_cast<unsigned>(codePoint), 4);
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
    // Counts the bytes that are not continuation bytes, so C3 A9 adds one column, not two.
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++width;
    return width;
}

} // namespace velquarin::tool
