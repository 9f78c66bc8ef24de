#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velquarin {

// A volume serial number exactly as the drive service reports it (a number at or
// above 2^31 arrives as its negative two's-complement value), or nothing when the
// drive is missing or not fixed.
using SerialValue = std::optional<std::int32_t>;

// The serial numbers of the fixed drives lettered "C" and "D".
struct SerialPair {
    SerialValue c;
    SerialValue d;

    friend bool operator==(const SerialPair&, const SerialPair&) = default;
};

// A letter that the service reports for more than one drive shows the number
// of the last of them that has one: each later number replaces the one before.
inline void keepLastDrivesSerial(SerialValue& shown, SerialValue later)
{
    if (later)
        shown = later;
}

// What each window is given to read the two numbers with: DriveSerialLookup in
// the programs, a function of their own in the windows' tests.
using SerialLookup = std::function<SerialPair()>;

// The text shown for a serial number: "" when empty, otherwise its signed decimal
// digits, with a leading '-' when negative and nothing else.
std::string serialText(SerialValue value);

// The same number as Windows' own tools print it ("Volume Serial Number is
// 89AB-CDEF"): the 32 bits as eight upper-case hex digits in two groups of
// four; "" when empty.
std::string serialHexText(SerialValue value);

} // namespace velquarin
