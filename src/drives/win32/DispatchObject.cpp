#include "drives/win32/DispatchObject.h"

#include "platform/win32/ComFailure.h"
#include "platform/win32/WideText.h"

#include <utility>

namespace velquarin::com {

DispatchObject::DispatchObject(ComPtr<IDispatch> object)
    : object_(std::move(object))
{
    if (!object_)
        throw comFailure(E_POINTER);
}

DISPID DispatchObject::memberId(const wchar_t* name) const
{
    DISPID member = DISPID_UNKNOWN;
    auto* names = const_cast<LPOLESTR>(name);
    const HRESULT result = object_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &member);
    if (FAILED(result))
        throw comFailure(result);
    return member;
}

Variant DispatchObject::invoke(DISPID member, WORD flags, DISPPARAMS& parameters) const
{
    Variant result;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const HRESULT status = object_->Invoke(
        member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result.put(), &exception, &badArgument);
    if (status == DISP_E_EXCEPTION)
        throw invokeFailure(exception);
    if (FAILED(status))
        throw comFailure(status);
    return result;
}

Variant DispatchObject::property(const wchar_t* name) const
{
    DISPPARAMS none{};
    return invoke(memberId(name), DISPATCH_PROPERTYGET, none);
}

Variant DispatchObject::call(const wchar_t* name, VARIANT& argument) const
{
    DISPPARAMS one{&argument, nullptr, 1, 0};
    return invoke(memberId(name), DISPATCH_METHOD, one);
}

std::int32_t int32Of(const Variant& value)
{
    if (value.type() != VT_I4)
        throw comFailure(DISP_E_TYPEMISMATCH);
    return V_I4(&value.get());
}

std::string textOf(const Variant& value)
{
    if (value.type() != VT_BSTR)
        throw comFailure(DISP_E_TYPEMISMATCH);
    const BSTR text = V_BSTR(&value.get());
    return toUtf8({text, SysStringLen(text)});
}

ComPtr<IDispatch> objectOf(const Variant& value)
{
    if (value.type() != VT_DISPATCH)
        throw comFailure(DISP_E_TYPEMISMATCH);
    IDispatch* object = V_DISPATCH(&value.get());
    // A property that gives Nothing where an object is due.
    if (!object)
        throw comFailure(static_cast<HRESULT>(0x800A01A8));
    object->AddRef();
    return ComPtr<IDispatch>(object);
}

ComPtr<IEnumVARIANT> enumeratorOf(const DispatchObject& collection)
{
    DISPPARAMS none{};
    const Variant result = collection.invoke(DISPID_NEWENUM, DISPATCH_PROPERTYGET | DISPATCH_METHOD, none);
    if ((result.type() != VT_UNKNOWN && result.type() != VT_DISPATCH) || !V_UNKNOWN(&result.get()))
        throw comFailure(DISP_E_TYPEMISMATCH);
    ComPtr<IEnumVARIANT> enumerator;
    const HRESULT queried = V_UNKNOWN(&result.get())->QueryInterface(IID_IEnumVARIANT, enumerator.putVoid());
    if (FAILED(queried))
        throw comFailure(queried);
    return enumerator;
}

} // namespace velquarin::com
