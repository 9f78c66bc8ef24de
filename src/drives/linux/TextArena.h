#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace velquarin {

// Copies of texts, packed into large blocks and kept as long as the arena:
// a copy costs no allocation of its own and stays where it is, and each is
// followed by a NUL, so data() can be handed to C functions.
class TextArena {
public:
    std::string_view copy(std::string_view text)
    {
        const std::size_t needed = text.size() + 1;
        if (needed > free_) {
            const std::size_t size = std::max(blockSize, needed);
            // Not zeroed: a block's pages are touched only as copies fill it.
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            next_ = blocks_.back().get();
            free_ = size;
        }
        std::memcpy(next_, text.data(), text.size());
        next_[text.size()] = '\0';
        const std::string_view copied(next_, text.size());
        next_ += needed;
        free_ -= needed;
        return copied;
    }

private:
    static constexpr std::size_t blockSize = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t free_ = 0;
};

} // namespace velquarin
