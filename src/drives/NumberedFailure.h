#pragma once

#include "drives/DriveServiceError.h"

#include <exception>

namespace velquarin {

// A failure as every program of the platform tells it, the window in its
// message box and velquarin-drives on standard error: an error number and its
// description, what() being "Error N: description". A DriveServiceError stays
// as it is; a failed allocation, a std::system_error, any other exception
// (which only a fault of the program can raise) and one that is no
// std::exception are numbered as the platform numbers its errors. Each
// platform defines it beside that numbering: the Linux drive service
// (drives/linux/SystemError.cpp), the Windows platform library
// (windows/ComFailure.cpp).
DriveServiceError numberedFailure(const std::exception_ptr& failure);

} // namespace velquarin
