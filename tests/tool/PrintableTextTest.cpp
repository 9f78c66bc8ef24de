/*
 * Checks the two forms in which arbitrary bytes are written: terminalText for a terminal and
 * jsonString for a JSON value. Fixed cases pin the exact escapes, then a round trip decodes both
 * forms with printf and a Python expression and compares the bytes with the input. textWidth is
 * checked last, on raw and on escaped text.
 */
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
    // Neighbours differ only in whether an escape is real or spelled out. The explicit length 6
    // keeps the bytes after the NUL, and an undoubled \c would make %b stop printing.
    const std::vector<std::string> texts{"x\\xff", "x\xff", "x\\\\xff", "\\", "\\\\", "a\\nb", "a\nb", "\\x41", "A",
        "C:\\Users\\", "\xc3\xa9\\\x1b[0m", std::string("nul\0\\0", 6), "it's", "%s\\c"};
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
    // A set drops duplicates, so equal sizes mean that no two texts share a form.
    EXPECT_EQ(onTerminal.size(), texts.size());
    EXPECT_EQ(inJson.size(), texts.size());
    EXPECT_NE(terminalText("x\\xff"), terminalText("x\xff"));
}

TEST(PrintableText, WidthCountsCharactersNotBytes)
{
    EXPECT_EQ(textWidth(""), 0u);
    EXPECT_EQ(textWidth("RAM disk"), 8u);
    // Twelve bytes, but six characters: four letters, a currency sign and an emoji.
    EXPECT_EQ(textWidth("j\xc3\xb6rg\xe2\x82\xac\xf0\x9f\x92\xbe"), 6u);
    EXPECT_EQ(textWidth(terminalText("\xff")), 4u);
}

} // namespace
} // namespace velquarin::tool
