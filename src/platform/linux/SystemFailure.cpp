#include "platform/linux/SystemError.h"

#include "platform/SystemFailure.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <utility>

namespace velquarin {

SystemFailure systemError(int errnum, std::string subject)
{
    const int number = std::abs(errnum);
    return SystemFailure(number, std::to_string(number), std::strerror(number), std::move(subject));
}

// By errno: a std::system_error by its own code, a failed allocation as
// ENOMEM, the rest as ENOTRECOVERABLE, a std::exception's own text following
// in parentheses.
SystemFailure numberedFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SystemFailure& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return systemError(ENOMEM);
    } catch (const std::system_error& error) {
        const int number = error.code().value();
        return SystemFailure(number, std::to_string(number), error.code().message());
    } catch (const std::exception& error) {
        const SystemFailure unrecoverable = systemError(ENOTRECOVERABLE);
        return SystemFailure(unrecoverable.number(), unrecoverable.numberText(),
            unrecoverable.description() + " (" + error.what() + ")");
    } catch (...) {
        return systemError(ENOTRECOVERABLE);
    }
}

} // namespace velquarin
