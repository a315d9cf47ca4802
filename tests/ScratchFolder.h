#pragma once
// The test process's own scratch folder under the system's temporary one,
// made on first use and removed when the process ends: checkouts testing at
// once on one machine never share a data folder or a scratch file, and a
// test run leaves nothing behind.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace sq {

inline const std::string& ScratchFolder() {
    // Never freed: the clean-up at exit still needs it after static
    // destructors have run.
    static const std::string& dir = *new std::string([] {
        namespace fs = std::filesystem;
        const fs::path root = fs::temp_directory_path() / ("squidge-test-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return root.string();
    }());
    return dir;
}

}  // namespace sq
