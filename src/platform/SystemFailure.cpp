#include "platform/SystemFailure.h"

#include <utility>

namespace velquarin {

SystemFailure::SystemFailure(std::int64_t number, std::string numberText, std::string description, std::string subject)
    : std::runtime_error("Error " + numberText + ": " + description)
    , number_(number)
    , numberText_(std::move(numberText))
    , description_(std::move(description))
    , subject_(std::move(subject))
{
}

} // namespace velquarin
