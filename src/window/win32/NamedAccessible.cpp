#include "window/win32/NamedAccessible.h"

#include "platform/win32/ComPtr.h"
#include "platform/win32/Exported.h"
#include "platform/win32/UniqueHandles.h"

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <utility>

namespace velquarin::win32 {
namespace {

// The type is tested first because V_I4 reads a union member that means something only under
// VT_I4. An empty VARIANT therefore does not count as the control, even if its bytes are zero.
bool isSelf(const VARIANT& child)
{
    return V_VT(&child) == VT_I4 && V_I4(&child) == CHILDID_SELF;
}

// Everything but the name and the role comes from the standard object.
class NamedAccessible final : public IAccessible, public IOleWindow {
public:
    // The standard object must not be null: the forwarding methods call through it unchecked.
    NamedAccessible(HWND control, com::ComPtr<IAccessible> standard, std::wstring name, LONG role)
        : control_(control)
        , standard_(std::move(standard))
        , name_(std::move(name))
        , role_(role)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        // Both bases descend from IUnknown, so the cast has to pick one. COM compares objects by
        // their IUnknown pointer, so that request must give the same address each time.
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible)
            *object = static_cast<IAccessible*>(this);
        else if (id == IID_IOleWindow)
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The caller receives a reference of its own; the refusing branch has already returned
        // without one.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the member is gone after delete this.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override
    {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, badArgument);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // Child elements keep the names the standard object gives them.
        if (!isSelf(child))
            return standard_->get_accName(child, name);
        *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
        // SysAllocStringLen gives null when memory runs out; otherwise the caller owns the string
        // and frees it.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        // A role of 0 means no replacement, so the control then keeps its standard role.
        if (!isSelf(child) || role_ == 0)
            return standard_->get_accRole(child, role);
        V_VT(role) = VT_I4;
        V_I4(role) = role_;
        return S_OK;
    }

    // The tree around the control, its state and its actions are the standard object's business;
    // these calls return its results unchanged, failures included.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override
    {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard_->accDoDefaultAction(child);
    }
    // The name is fixed at construction, so a client cannot set it, whereas a new value is passed
    // on to the standard object.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

    // Leads a client from the object back to the control's window. The handle is borrowed: the
    // wrapper never destroys it.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        *window = control_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    // Private, so that only Release can end the object; one on the stack or deleted directly would
    // not compile.
    ~NamedAccessible() = default;

    // Starts at 1 for the creator, so the pointer that new returns already carries a reference.
    LONG references_ = 1;
    HWND control_;
    com::ComPtr<IAccessible> standard_;
    std::wstring name_;
    LONG role_;
};

// A DLL of the system's own folder, never a namesake from the program's.
UniqueModule loadSystemLibrary(std::wstring_view name) noexcept
{
    // Zero-filled, which supplies the terminating null after the copied name.
    std::array<wchar_t, MAX_PATH> path{};
    const UINT folder = GetSystemDirectoryW(path.data(), MAX_PATH);
    // The length excludes the null on success and is the larger size needed when the buffer is too
    // small, so this test rejects that too. For C:\Windows\system32 (19) and oleacc.dll (10), 19 +
    // 1 + 10 = 30 is below 260: the text fills elements 0 to 29 and element 30 stays zero.
    if (folder == 0 || folder + 1 + name.size() >= path.size())
        return UniqueModule();
    // Overwrites the null that ended the folder's path.
    path[folder] = L'\\';
    std::copy(name.begin(), name.end(), path.begin() + folder + 1);
    return UniqueModule(LoadLibraryW(path.data()));
}

// The screen readers' library, loaded when one first asks for a control
// rather than at start-up, which most runs would pay for nothing. It stays
// loaded from then on: a reader may hold the objects it made until the COM
// apartment closes, after every window has gone.
struct Oleacc {
    UniqueModule module = loadSystemLibrary(L"oleacc.dll");
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject
        = exported<decltype(&CreateStdAccessibleObject)>(module.get(), "CreateStdAccessibleObject");
    decltype(&LresultFromObject) lresultFromObject
        = exported<decltype(&LresultFromObject)>(module.get(), "LresultFromObject");
};

// The static is built once, on the first call, even if threads race for it. A failed load is
// remembered as well and not tried again.
const Oleacc& oleacc() noexcept
{
    static const Oleacc library;
    return library;
}

} // namespace

LRESULT namedClientObject(HWND control, WPARAM flags, std::wstring_view name, LONG role) noexcept
{
    const Oleacc& library = oleacc();
    if (!library.createStdAccessibleObject || !library.lresultFromObject)
        return 0;
    com::ComPtr<IAccessible> standard;
    // Success without an object is refused as well, since the wrapper could not forward to it.
    if (FAILED(library.createStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible, standard.putVoid()))
        || !standard)
        return 0;
    // Allocating the wrapper or copying the name can throw, and an exception leaving this noexcept
    // function would end the program.
    try {
        const com::ComPtr<IAccessible> named(
            new NamedAccessible(control, std::move(standard), std::wstring(name), role));
        // LresultFromObject takes a reference of its own.
        const LRESULT result = library.lresultFromObject(IID_IAccessible, flags, named.get());
        // A positive value stands for the object on its way to the reader. An error arrives as a
        // failing HRESULT, which is negative, and becomes 0 like the other failures.
        return result > 0 ? result : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

} // namespace velquarin::win32
