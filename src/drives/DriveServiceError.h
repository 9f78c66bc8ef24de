#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace velquarin {

// A failure of the drive service: the service's own error number (errno on Linux,
// the HRESULT on Windows) and its description. numberText is how the number is
// shown to the user, which depends on the service ("2", "0x800A0044 (68)").
// what() is "Error <numberText>: <description>", the text of the window's
// message box. subject names the file the failure concerns, where there is
// one ("/proc/self/mountinfo"): the command-line tool adds it, the window
// leaves it out.
class DriveServiceError : public std::runtime_error {
public:
    DriveServiceError(std::int64_t number, std::string numberText, std::string description, std::string subject = {});

    std::int64_t number() const noexcept { return number_; }
    const std::string& numberText() const noexcept { return numberText_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& subject() const noexcept { return subject_; }

private:
    std::int64_t number_;
    std::string numberText_;
    std::string description_;
    std::string subject_;
};

} // namespace velquarin
