#include "drives/linux/SystemError.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace velquarin {

DriveServiceError systemError(int errnum)
{
    const int number = std::abs(errnum);
    return DriveServiceError(number, std::to_string(number), std::strerror(number));
}

} // namespace velquarin
