#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The look of Form1, shared by every window toolkit: places and sizes in twips
// (1/1440 inch) from the top-left corner of the client area, colours as 24-bit
// RGB, font sizes in points. The toolkits turn twips into pixels with
// toPixels() and the screen's dots per inch, so at 96 dpi (15 twips a pixel)
// every figure lands on a whole pixel but Label3's top (121 1/3 px).

namespace velquarin::form1 {

inline constexpr int twipsPerInch = 1440;
inline constexpr int pointsPerInch = 72;

// Rounded to the nearest pixel, as Windows' MulDiv rounds.
constexpr int toPixels(int twips, int dotsPerInch)
{
    return (twips * dotsPerInch + twipsPerInch / 2) / twipsPerInch;
}

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

// A place in twips as pixels, each figure rounded on its own.
constexpr Rect toPixels(const Rect& twips, int dotsPerInch)
{
    return {toPixels(twips.left, dotsPerInch), toPixels(twips.top, dotsPerInch), toPixels(twips.width, dotsPerInch),
        toPixels(twips.height, dotsPerInch)};
}

struct Font {
    std::string_view family;
    double points;
    bool bold;
};

enum class ControlKind { TextField, Label, Picture };

struct Control {
    std::string_view name;
    ControlKind kind;
    Rect twips;
    std::string_view text; // a field's text at creation, a label's text
    Font font; // unused for the picture
    // What a screen reader announces; a label is announced by its text.
    std::string_view accessibleName = {};
};

inline constexpr std::string_view caption = "Velquarin 2000 - Tolbrena";
inline constexpr int clientWidth = 6150;
inline constexpr int clientHeight = 2580;
inline constexpr Rgb background{64, 64, 64};
inline constexpr Rgb labelColour{255, 0, 0};

inline constexpr Font fieldFont{"MS Sans Serif", 13.5, false};
inline constexpr Font labelFont{"Verdana", 9, false};
inline constexpr Font headlineFont{"Verdana", 12, true};
inline constexpr Font taglineFont{"Verdana", 8.25, false};

inline constexpr Control text1{
    "Text1", ControlKind::TextField, {240, 120, 3135, 480}, "Text1", fieldFont, "Serial number of drive C"};
// Text2 starts with the text "Text1" too, not its own name: both fields hold
// "Text1" until the Activate handler first fills them. The form's own rule,
// kept as it is.
inline constexpr Control text2{
    "Text2", ControlKind::TextField, {240, 720, 3135, 480}, "Text1", fieldFont, "Serial number of drive D"};
inline constexpr Control picture1{
    "Picture1", ControlKind::Picture, {3600, 120, 2370, 2355}, "", {}, "Velquarin 2000 product photograph"};
inline constexpr Control label4{"Label4", ControlKind::Label, {240, 1320, 3015, 255}, "powered by", labelFont};
inline constexpr Control label2{"Label2", ControlKind::Label, {240, 1560, 2895, 255}, "Velquarin", headlineFont};
inline constexpr Control label3{
    "Label3", ControlKind::Label, {240, 1820, 2895, 255}, "Serial numbers at a glance", taglineFont};
inline constexpr Control label1{"Label1", ControlKind::Label, {240, 2160, 2895, 255}, "www.tolbrena.com", headlineFont};

// In tab order: the fields, then the picture; the labels never take the focus.
inline constexpr std::array controls{text1, text2, picture1, label4, label2, label3, label1};

} // namespace velquarin::form1
