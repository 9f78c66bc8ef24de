#pragma once

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace velquarin::com {

// Owns one reference to a COM interface and releases it when destroyed.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    explicit ComPtr(Interface* owned) noexcept
        : pointer_(owned)
    {
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept
        : pointer_(std::exchange(other.pointer_, nullptr))
    {
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.pointer_, nullptr));
        return *this;
    }
    ~ComPtr() { reset(); }

    Interface* get() const noexcept { return pointer_; }
    Interface* operator->() const noexcept { return pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    // For out-parameters: drops the current reference first.
    Interface** put() noexcept
    {
        reset();
        return &pointer_;
    }
    void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }

    Interface* release() noexcept { return std::exchange(pointer_, nullptr); }

    void reset(Interface* owned = nullptr) noexcept
    {
        if (pointer_)
            pointer_->Release();
        pointer_ = owned;
    }

private:
    Interface* pointer_ = nullptr;
};

} // namespace velquarin::com
