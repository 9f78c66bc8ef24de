#pragma once

#include <exception>
#include <string>

namespace velquarin {

// What the message box says when the Activate handler fails, always an error
// number and its description ("Error N: description"): the drive service's own
// error as it reports it; a std::system_error by its code; a failed allocation
// as ENOMEM; anything else, which only a fault of the program can raise, as
// ENOTRECOVERABLE followed by the exception's own text in parentheses.
std::string failureMessage(const std::exception& error);

// The same for an exception that is no std::exception.
std::string unknownFailureMessage();

} // namespace velquarin
