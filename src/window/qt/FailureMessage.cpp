/*
 * Turns exceptions into numbered text, testing the known types by dynamic_cast before the
 * catch-all.
 */
#include "window/qt/FailureMessage.h"

#include "drives/DriveServiceError.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace velquarin {
namespace {

std::string numbered(int number, const std::string& description)
{
    return "Error " + std::to_string(number) + ": " + description;
}

std::string describedErrno(int number)
{
    return numbered(number, std::generic_category().message(number));
}

} // namespace

std::string failureMessage(const std::exception& error)
{
    if (dynamic_cast<const DriveServiceError*>(&error) != nullptr)
        return error.what();
    // Uses the code's message, not what(), which may carry the thrower's own prefix: ENOENT in the
    // generic category gives "Error 2: " and its description.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return numbered(system->code().value(), system->code().message());
    // This exception carries no number, so an errno value stands in.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return describedErrno(ENOMEM);
    return describedErrno(ENOTRECOVERABLE) + " (" + error.what() + ")";
}

std::string unknownFailureMessage()
{
    return describedErrno(ENOTRECOVERABLE);
}

} // namespace velquarin
