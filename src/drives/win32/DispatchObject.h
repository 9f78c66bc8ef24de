#pragma once

#include "platform/win32/ComPtr.h"
#include "platform/win32/Variant.h"

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>

namespace velquarin::com {

// An automation object called late-bound, by member name. Every failure throws
// SystemFailure with the best description the object or the system gives;
// results are checked by VARIANT type, a wrong type being DISP_E_TYPEMISMATCH.
class DispatchObject {
public:
    explicit DispatchObject(ComPtr<IDispatch> object);

    Variant property(const wchar_t* name) const;
    Variant call(const wchar_t* name, VARIANT& argument) const;

    Variant invoke(DISPID member, WORD flags, DISPPARAMS& parameters) const;

private:
    DISPID memberId(const wchar_t* name) const;

    ComPtr<IDispatch> object_;
};

std::int32_t int32Of(const Variant& value);
std::string textOf(const Variant& value);
ComPtr<IDispatch> objectOf(const Variant& value);

// The enumerator of a collection's _NewEnum.
ComPtr<IEnumVARIANT> enumeratorOf(const DispatchObject& collection);

} // namespace velquarin::com
