#pragma once

#include "platform/win32/ComPtr.h"

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Automation objects made in the test, to put the FileSystemObject service
// in front of answers Wine's scripting runtime never gives: wrong VARIANT
// types, exceptions with descriptions, failing enumerators. Every fake object
// is counted while alive, so a test sees whether every reference came back.
namespace velquarin::test {

int liveFakeObjects();

// One member: fills the result or fails; may fill the EXCEPINFO.
using FakeMember = std::function<HRESULT(DISPPARAMS& parameters, VARIANT& result, EXCEPINFO& exception)>;
using FakeMembers = std::map<std::wstring, FakeMember>;

com::ComPtr<IDispatch> fakeObject(FakeMembers members);
// A collection whose _NewEnum gives these objects in order; failAt makes the
// enumerator's Next fail with E_FAIL at that position.
com::ComPtr<IDispatch> fakeCollection(std::vector<IDispatch*> items, int failAt = -1);

FakeMember int32Member(std::int32_t value);
FakeMember textMember(const wchar_t* value);
FakeMember objectMember(IDispatch* object); // a new reference on every call
FakeMember variantMember(VARTYPE type); // an empty value of that type
FakeMember failingMember(HRESULT result);
FakeMember raisingMember(HRESULT code, const wchar_t* description);

// A drive with these properties, its members overridable.
FakeMembers fakeDriveMembers(std::int32_t kind, const wchar_t* letter, std::int32_t serial);

// A FileSystemObject over the drives, whose GetDrive answers with the drive
// of the letter it is given; drivesMember, when given, answers Drives instead.
com::ComPtr<IDispatch> fakeFileSystemObject(const std::vector<IDispatch*>& drives,
    const std::map<std::wstring, IDispatch*>& byLetter, FakeMember drivesMember = {});

} // namespace velquarin::test
