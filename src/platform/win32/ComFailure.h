#pragma once

#include "platform/SystemFailure.h"

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <string_view>

namespace velquarin::com {

// How an HRESULT is shown: "0x80070005", or "0x800A0044 (68)" when it carries
// a scripting runtime error number (FACILITY_CONTROL).
std::string hresultNumberText(HRESULT result);

// The best description there is for an HRESULT without one of its own: the
// system's message table, else the program's own text for the codes the
// scripting runtime is known to give, else a generic text.
std::string describeHresult(HRESULT result);

// A failed COM call as a SystemFailure. A non-empty description (from
// the component itself) wins over describeHresult.
SystemFailure comFailure(HRESULT result, std::wstring_view description = {});

// The failure IDispatch::Invoke reported through DISP_E_EXCEPTION: the
// component's own code (scode, else DISP_E_EXCEPTION) and its description, if
// any. Frees the strings Invoke left in the EXCEPINFO.
SystemFailure invokeFailure(EXCEPINFO& exception);

} // namespace velquarin::com
