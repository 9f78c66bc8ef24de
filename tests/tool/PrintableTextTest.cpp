#include "tool/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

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
        {"a\"b\\c", "a\"b\\c", R"("a\"b\\c")"},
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

TEST(PrintableText, WidthCountsCharactersNotBytes)
{
    EXPECT_EQ(textWidth(""), 0u);
    EXPECT_EQ(textWidth("RAM disk"), 8u);
    EXPECT_EQ(textWidth("j\xc3\xb6rg\xe2\x82\xac\xf0\x9f\x92\xbe"), 6u);
    EXPECT_EQ(textWidth(terminalText("\xff")), 4u);
}

} // namespace
} // namespace velquarin::tool
