/*
 * Creates a uniquely named folder when a ScratchFolder is built and deletes it with all its
 * contents when the object is destroyed.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velquarin::fuzz {

// A fresh folder under the temporary folder, removed with the fuzzer's
// process.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / ("velquarin-fuzz-" + name + "-XXXXXX")).string();
        // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace velquarin::fuzz
