/*
 * Builds COM automation objects whose members are C++ functions, so a test decides what each
 * property or method answers. FakeDispatch turns a member's name into an id and the id back into a
 * call, and FakeEnumerator walks a collection's items. Both inherit their reference count from
 * FakeUnknown, which also keeps the count of live objects that liveFakeObjects reports. The
 * functions at the end make ready members and assemble them into drives, collections and a
 * FileSystemObject.
 */
#include "FakeAutomation.h"

#include <atomic>
#include <memory>
#include <utility>

namespace velquarin::test {
namespace {

std::atomic<int> liveObjects{0};

// Reference counting and IUnknown for a fake implementing Interface.
template <typename Interface>
class FakeUnknown : public Interface {
public:
    FakeUnknown() { ++liveObjects; }
    virtual ~FakeUnknown() { --liveObjects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        // A successful answer carries its own reference, which the caller must release. Any other
        // interface gives a null pointer, so a caller that ignores the status does not use an old
        // one.
        if (id == IID_IUnknown || id == interfaceId()) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is a plain integer, unlike liveObjects, so one object must not be shared between
    // threads.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual REFIID interfaceId() const = 0;

private:
    // Starts at one for the creator, who hands that reference on without a further AddRef.
    ULONG references_ = 1;
};

class FakeDispatch final : public FakeUnknown<IDispatch> {
public:
    explicit FakeDispatch(FakeMembers members)
        : members_(std::move(members))
    {
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Ids are positions in the map's sorted order, counted from 1: a drive's DriveLetter,
    // DriveType and SerialNumber get 1, 2 and 3. Names must match in case as well.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        // One name means the member alone; names of arguments would follow it in the same array
        // and are not supported.
        if (count != 1)
            return E_INVALIDARG;
        DISPID id = 1;
        for (const auto& member : members_) {
            if (member.first == names[0]) {
                *ids = id;
                return S_OK;
            }
            ++id;
        }
        *ids = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(
        DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception, UINT*) override
    {
        const FakeMember* member = nullptr;
        // Callers ask for the enumerator by this reserved negative id without looking up a name
        // first, so it is mapped to the member by hand.
        if (id == DISPID_NEWENUM) {
            if (const auto found = members_.find(L"_NewEnum"); found != members_.end())
                member = &found->second;
        } else if (id >= 1 && id <= static_cast<DISPID>(members_.size())) {
            // Turns the id back into the position. This holds because members_ does not change
            // after construction.
            member = &std::next(members_.begin(), id - 1)->second;
        }
        if (!member)
            return DISP_E_MEMBERNOTFOUND;
        // Callers may pass null for the result or the exception, but members take references, so
        // local ones take their place. Clearing the local result releases an object or text that
        // nobody asked for.
        VARIANT ignored;
        VariantInit(&ignored);
        EXCEPINFO ignoredException{};
        const HRESULT status
            = (*member)(*parameters, result ? *result : ignored, exception ? *exception : ignoredException);
        VariantClear(&ignored);
        return status;
    }

protected:
    REFIID interfaceId() const override { return IID_IDispatch; }

private:
    FakeMembers members_;
};

class FakeEnumerator final : public FakeUnknown<IEnumVARIANT> {
public:
    FakeEnumerator(std::vector<IDispatch*> items, int failAt)
        : items_(std::move(items))
        , failAt_(failAt)
    {
        // Holds its own references, so the items stay valid even when the collection goes before
        // its enumerator. Null items are allowed and skipped here.
        for (auto* item : items_)
            if (item)
                item->AddRef();
    }
    ~FakeEnumerator() override
    {
        for (auto* item : items_)
            if (item)
                item->Release();
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* values, ULONG* fetched) override
    {
        ULONG given = 0;
        while (given < count && next_ < items_.size()) {
            // next_ stays put, so asking again fails at the same item. The default failAt of -1
            // matches no position.
            if (static_cast<int>(next_) == failAt_)
                return E_FAIL;
            V_VT(&values[given]) = VT_DISPATCH;
            V_DISPATCH(&values[given]) = items_[next_];
            if (items_[next_])
                items_[next_]->AddRef();
            ++next_;
            ++given;
        }
        if (fetched)
            *fetched = given;
        // S_FALSE tells the caller that the items ran out: asked for two with one left, it gives
        // one and S_FALSE.
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

protected:
    REFIID interfaceId() const override { return IID_IEnumVARIANT; }

private:
    std::vector<IDispatch*> items_;
    std::size_t next_ = 0;
    int failAt_;
};

} // namespace

int liveFakeObjects()
{
    return liveObjects;
}

com::ComPtr<IDispatch> fakeObject(FakeMembers members)
{
    return com::ComPtr<IDispatch>(new FakeDispatch(std::move(members)));
}

com::ComPtr<IDispatch> fakeCollection(std::vector<IDispatch*> items, int failAt)
{
    // The collection holds its items from now on, as a real one would.
    struct Items {
        explicit Items(std::vector<IDispatch*> held)
            : list(std::move(held))
        {
            for (auto* item : list)
                if (item)
                    item->AddRef();
        }
        ~Items()
        {
            for (auto* item : list)
                if (item)
                    item->Release();
        }
        std::vector<IDispatch*> list;
    };
    // Shared because std::function copies what it holds: the items are released once, when the
    // last copy of the member goes.
    auto held = std::make_shared<Items>(std::move(items));
    return fakeObject({{L"_NewEnum", [held, failAt](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
                            V_VT(&result) = VT_UNKNOWN;
                            // Each call makes a new enumerator starting at the first item; its
                            // initial reference passes to the result.
                            V_UNKNOWN(&result) = new FakeEnumerator(held->list, failAt);
                            return S_OK;
                        }}});
}

FakeMember int32Member(std::int32_t value)
{
    return [value](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
        V_VT(&result) = VT_I4;
        V_I4(&result) = value;
        return S_OK;
    };
}

FakeMember textMember(const wchar_t* value)
{
    // Keeps the pointer, not a copy of the text, so the text must outlive the member; string
    // literals do. Each call allocates a new BSTR for the caller to free.
    return [value](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
        V_VT(&result) = VT_BSTR;
        V_BSTR(&result) = SysAllocString(value);
        return S_OK;
    };
}

FakeMember objectMember(IDispatch* object)
{
    // Holds no reference between calls, so the object must outlive the member. A null object gives
    // VT_DISPATCH with a null pointer, the way automation tells Nothing.
    return [object](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
        V_VT(&result) = VT_DISPATCH;
        V_DISPATCH(&result) = object;
        if (object)
            object->AddRef();
        return S_OK;
    };
}

FakeMember variantMember(VARTYPE type)
{
    return [type](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
        // Sets the type tag alone and leaves the value as the caller initialized it.
        V_VT(&result) = type;
        return S_OK;
    };
}

FakeMember failingMember(HRESULT status)
{
    return [status](DISPPARAMS&, VARIANT&, EXCEPINFO&) { return status; };
}

FakeMember raisingMember(HRESULT code, const wchar_t* description)
{
    // DISP_E_EXCEPTION sends the caller to the EXCEPINFO for the real code. Both strings become
    // the caller's to free.
    return [code, description](DISPPARAMS&, VARIANT&, EXCEPINFO& exception) {
        exception.scode = code;
        exception.bstrDescription = SysAllocString(description);
        exception.bstrSource = SysAllocString(L"Scripting");
        return DISP_E_EXCEPTION;
    };
}

FakeMembers fakeDriveMembers(std::int32_t kind, const wchar_t* letter, std::int32_t serial)
{
    return {{L"DriveType", int32Member(kind)}, {L"DriveLetter", textMember(letter)},
        {L"SerialNumber", int32Member(serial)}};
}

// Keeps plain pointers to the drives without references of its own, so the caller must hold the
// drives for as long as the object is used.
com::ComPtr<IDispatch> fakeFileSystemObject(
    const std::vector<IDispatch*>& drives, const std::map<std::wstring, IDispatch*>& byLetter, FakeMember drivesMember)
{
    // The collection is made on every read of Drives, as the runtime does.
    auto collection = [drives](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
        V_VT(&result) = VT_DISPATCH;
        // release() passes the collection's single reference to the result without counting it
        // twice.
        V_DISPATCH(&result) = fakeCollection(drives).release();
        return S_OK;
    };
    auto getDrive = [byLetter](DISPPARAMS& parameters, VARIANT& result, EXCEPINFO& exception) {
        // The argument must be a text equal to the map's key, such as "C"; a letter not in the map
        // raises 0x800A0044 without a description.
        if (parameters.cArgs != 1 || V_VT(&parameters.rgvarg[0]) != VT_BSTR)
            return DISP_E_BADPARAMCOUNT;
        const auto found = byLetter.find(V_BSTR(&parameters.rgvarg[0]));
        if (found == byLetter.end()) {
            exception.scode = static_cast<SCODE>(0x800A0044);
            return DISP_E_EXCEPTION;
        }
        V_VT(&result) = VT_DISPATCH;
        V_DISPATCH(&result) = found->second;
        found->second->AddRef();
        return S_OK;
    };
    return fakeObject({{L"Drives", drivesMember ? drivesMember : collection}, {L"GetDrive", getDrive}});
}

} // namespace velquarin::test
