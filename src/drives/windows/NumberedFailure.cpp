#include "drives/NumberedFailure.h"

#include "drives/windows/ComFailure.h"
#include "drives/windows/WideText.h"

#include <new>

namespace velquarin {

// By HRESULT: a failed allocation as E_OUTOFMEMORY, any other std::exception
// (a std::system_error too) as E_FAIL with its own text for description, the
// rest as E_UNEXPECTED.
DriveServiceError numberedFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DriveServiceError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return com::comFailure(E_OUTOFMEMORY);
    } catch (const std::exception& error) {
        return com::comFailure(E_FAIL, toWide(error.what()));
    } catch (...) {
        return com::comFailure(E_UNEXPECTED);
    }
}

} // namespace velquarin
