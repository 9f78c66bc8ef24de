#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace velquarin {

// A failure as the system numbers it (errno on Linux, the HRESULT on Windows),
// with its description. numberText is how the number is shown to the user
// ("2", "0x800A0044 (68)"); what() is "Error <numberText>: <description>",
// the text of the window's message box. subject names the file the failure
// concerns, where there is one ("/proc/self/mountinfo"): the command-line
// tool adds it, the window leaves it out.
class SystemFailure : public std::runtime_error {
public:
    SystemFailure(std::int64_t number, std::string numberText, std::string description, std::string subject = {});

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

// Any failure as every program tells it, the window in its message box and
// velquarin-drives on standard error. A SystemFailure stays as it is; a failed
// allocation, a std::system_error and any other exception (which only a fault
// of the program can raise) are numbered as the system numbers its errors.
// Each system's folder defines it beside that numbering.
SystemFailure numberedFailure(const std::exception_ptr& failure);

} // namespace velquarin
