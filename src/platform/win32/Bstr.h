#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>
#include <utility>

namespace velquarin::com {

// Owns a BSTR and frees it when destroyed.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text)
        : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept
        : text_(std::exchange(other.text_, nullptr))
    {
    }
    Bstr& operator=(Bstr&& other) noexcept
    {
        if (this != &other) {
            SysFreeString(text_);
            text_ = std::exchange(other.text_, nullptr);
        }
        return *this;
    }
    ~Bstr() { SysFreeString(text_); }

    BSTR get() const noexcept { return text_; }
    // Gives up ownership, for a callee that frees it (a VARIANT, for one).
    BSTR release() noexcept { return std::exchange(text_, nullptr); }
    std::wstring_view view() const noexcept { return {text_, SysStringLen(text_)}; }

private:
    BSTR text_ = nullptr;
};

} // namespace velquarin::com
