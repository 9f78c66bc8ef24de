#include "tool/PrintableText.h"

#include "JsonCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace velquarin::tool {
namespace {

struct TextCase {
    std::string text;
    std::string onTerminal;
    std::string inJson;
};

TEST(PrintableText, LeavesTextAloneAndEscapesWhatCouldMoveTheCursorOrIsNoUtf8)
{
    const TextCase cases[] = {
        {"", "", R"("")"},
        {"/media/usb stick", "/media/usb stick", R"("/media/usb stick")"},
        {"/home/j\xc3\xb6rg/\xe2\x82\xac/\xf0\x9f\x92\xbe", "/home/j\xc3\xb6rg/\xe2\x82\xac/\xf0\x9f\x92\xbe",
            "\"/home/j\xc3\xb6rg/\xe2\x82\xac/\xf0\x9f\x92\xbe\""},
        {"a\"b\\c", "a\"b\\\\c", R"("a\"b\\\\c")"},
        {"line\nbreak\ttab\r", R"(line\x0abreak\x09tab\x0d)", R"("line\u000abreak\u0009tab\u000d")"},
        {"\x1b[2J\x07", R"(\x1b[2J\x07)", R"("\u001b[2J\u0007")"},
        {std::string("nul\0byte", 8), R"(nul\x00byte)", R"("nul\u0000byte")"},
        {"del\x7f", R"(del\x7f)", R"("del\u007f")"},
        // C1 controls, which some terminals obey: U+009B is a CSI.
        {"\xc2\x9b"
         "2J\xc2\x85",
            R"(\xc2\x9b2J\xc2\x85)", R"("\u009b2J\u0085")"},
        {"bad\xff\xfe", R"(bad\xff\xfe)", R"("bad\\xff\\xfe")"},
        // Overlong "/", a surrogate, a sequence cut short, one past U+10FFFF.
        {"\xc0\xaf", R"(\xc0\xaf)", R"("\\xc0\\xaf")"},
        {"\xed\xa0\x80", R"(\xed\xa0\x80)", R"("\\xed\\xa0\\x80")"},
        {"\xe2\x82", R"(\xe2\x82)", R"("\\xe2\\x82")"},
        {"\xe2\x82x", R"(\xe2\x82x)", R"("\\xe2\\x82x")"},
        {"\xf4\x90\x80\x80", R"(\xf4\x90\x80\x80)", R"("\\xf4\\x90\\x80\\x80")"},
        {"\x80", R"(\x80)", R"("\\x80")"},
        // Invisible characters that reorder (U+202E, U+2066), join (U+200D)
        // or break (U+2028, U+2029) text, a byte order mark, a soft hyphen and
        // a language tag beyond U+FFFF: Unicode's Cf, Zl and Zp.
        {"a\xe2\x80\xae"
         "b\xe2\x81\xa6"
         "c",
            R"(a\xe2\x80\xaeb\xe2\x81\xa6c)", R"("a\u202eb\u2066c")"},
        {"\xe2\x80\x8d\xe2\x80\xa8\xe2\x80\xa9", R"(\xe2\x80\x8d\xe2\x80\xa8\xe2\x80\xa9)", R"("\u200d\u2028\u2029")"},
        {"\xef\xbb\xbf\xc2\xad", R"(\xef\xbb\xbf\xc2\xad)", R"("\ufeff\u00ad")"},
        {"\xf3\xa0\x80\x81", R"(\xf3\xa0\x80\x81)", R"("\udb40\udc01")"},
        // Visible ones stay: a combining accent, a no-break space, wide letters.
        {"e\xcc\x81\xc2\xa0\xe4\xb8\xad\xef\xbc\xa3", "e\xcc\x81\xc2\xa0\xe4\xb8\xad\xef\xbc\xa3",
            "\"e\xcc\x81\xc2\xa0\xe4\xb8\xad\xef\xbc\xa3\""},
    };
    for (const auto& [text, onTerminal, inJson] : cases) {
        EXPECT_EQ(terminalText(text), onTerminal) << inJson;
        EXPECT_EQ(jsonString(text), inJson) << inJson;
    }
}

// What the manual tells scripts: undoing "\\\\" and "\\xHH" gives back the exact
// bytes, for a table cell with printf's %b (GNU's or bash's, which know \\x),
// for a JSON value with the Python expression the manual gives.
std::string printfPercentB(const std::string& text)
{
    // A single quote cannot stand inside a single-quoted shell word, so each one closes the word,
    // adds an escaped quote and reopens it. The text must hold no NUL, which would cut the command
    // short at c_str(); terminalText writes NUL as \x00.
    std::string quoted;
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    std::string bytes;
    if (FILE* pipe = popen(("env printf '%b' '" + quoted + "'").c_str(), "r")) {
        // c stays an int so that a byte 0xff is not mistaken for EOF.
        for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
            bytes += static_cast<char>(c);
        pclose(pipe);
    }
    return bytes;
}

std::string hexOf(const std::string& bytes)
{
    // The casts below matter where char is signed: 0xff would be -1 and index before the array. As
    // unsigned it gives 15 and 15, so "ff".
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

TEST(PrintableText, DifferentTextsNeverPrintAlikeAndTheirBytesComeBack)
{
    const std::vector<std::string> texts{"x\\xff", "x\xff", "x\\\\xff", "\\", "\\\\", "a\\nb", "a\nb", "\\x41", "A",
        "C:\\Users\\", "\xc3\xa9\\\x1b[0m", std::string("nul\0\\0", 6), "it's", "%s\\c", "\xe2\x80\xae/gpj.exe",
        "\\xe2\\x80\\xae", "\xf0\x9f\x8f\xb4\xf3\xa0\x81\xa7\xf3\xa0\x81\xbf"};
    std::set<std::string> onTerminal;
    std::set<std::string> inJson;
    for (const auto& text : texts) {
        onTerminal.insert(terminalText(text));
        inJson.insert(jsonString(text));
        EXPECT_EQ(hexOf(printfPercentB(terminalText(text))), hexOf(text)) << terminalText(text);
        EXPECT_EQ(velquarin::test::evaluateJson(jsonString(text),
                      "__import__('re').sub(rb'\\\\(\\\\|x([0-9a-f]{2}))', lambda m: bytes.fromhex(m[2].decode()) "
                      "if m[2] else b'\\\\', j.encode()).hex()"),
            hexOf(text) + "\n")
            << jsonString(text);
    }
    EXPECT_EQ(onTerminal.size(), texts.size());
    EXPECT_EQ(inJson.size(), texts.size());
    EXPECT_NE(terminalText("x\\xff"), terminalText("x\xff"));
}

// Columns as a terminal draws them, in a process whose locale is "C", as a
// test's is: wide East Asian characters take two, combining marks none.
TEST(PrintableText, WidthIsColumnsOnTheTerminalWhateverTheLocale)
{
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"RAM-disk", 8},
        {"j\xc3\xb6rg\xe2\x82\xac", 5},
        {"\xe4\xb8\xad\xe6\x96\x87", 4}, // CJK ideographs
        {"\xef\xbc\xa3:", 3}, // a fullwidth C
        {"\xea\xb0\x80", 2}, // a Hangul syllable
        {"\xf0\x9f\x92\xbe", 2}, // an emoji beyond U+FFFF
        {"e\xcc\x81", 1}, // e and a combining acute accent
        {terminalText("\xff"), 4},
        {terminalText("\xe2\x80\xae"), 12},
    };
    for (const auto& [text, width] : cases)
        EXPECT_EQ(textWidth(text), width) << text;
}

// Exactly Unicode's format characters and separators are escaped among the
// characters beyond ASCII, as Python's own Unicode database has them; code
// points that its older Unicode has not assigned yet may be either.
TEST(PrintableText, EscapesExactlyUnicodesInvisibleCharacters)
{
    std::string escaped = "[";
    for (char32_t codePoint = 0xA0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        // The character's UTF-8 bytes.
        std::string utf8;
        const int continuation = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
        static constexpr unsigned leads[] = {0, 0xC0, 0xE0, 0xF0};
        utf8 += static_cast<char>(leads[continuation] | (codePoint >> (6 * continuation)));
        for (int at = continuation - 1; at >= 0; --at)
            utf8 += static_cast<char>(0x80 | ((codePoint >> (6 * at)) & 0x3F));
        if (terminalText(utf8) != utf8)
            escaped += std::to_string(codePoint) + ",";
    }
    escaped.back() = ']';
    EXPECT_EQ(velquarin::test::evaluateJson(escaped,
                  "(lambda u, e: sorted(c for c in range(0xA0, 0x110000) if not 0xD800 <= c <= 0xDFFF and "
                  "u.category(chr(c)) != 'Cn' and (c in e) != (u.category(chr(c)) in ('Cf', 'Zl', 'Zp'))))"
                  "(__import__('unicodedata'), set(j))"),
        "[]\n");
}

} // namespace
} // namespace velquarin::tool
