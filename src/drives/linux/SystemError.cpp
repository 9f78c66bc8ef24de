#include "drives/linux/SystemError.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace velquarin {

DriveServiceError systemError(int errnum, std::string subject)
{
    const int number = std::abs(errnum);
    return DriveServiceError(number, std::to_string(number), std::strerror(number), std::move(subject));
}

} // namespace velquarin
