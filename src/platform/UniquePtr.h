#pragma once

#include <memory>

namespace velquarin {

// A system library's object, freed by the function that library gives for it:
// UniquePtr<libmnt_table, mnt_unref_table>, UniquePtr<HFONT__, DeleteObject>.
template <auto release>
struct Releaser {
    void operator()(auto* owned) const noexcept { release(owned); }
};
template <typename Object, auto release>
using UniquePtr = std::unique_ptr<Object, Releaser<release>>;

} // namespace velquarin
