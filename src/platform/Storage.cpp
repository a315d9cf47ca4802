#include "platform/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Project.h"

namespace sq {
namespace {

WriteFault g_nextFault = WriteFault::None;

// mkstemp's pattern: the six X become letters and digits.
constexpr const char* kTempSuffix = ".tmp-XXXXXX";
constexpr size_t kTempRandomLength = 6;

WriteFault TakeFault() {
    WriteFault fault = g_nextFault;
    g_nextFault = WriteFault::None;
    return fault;
}

std::string ErrnoText(int err) { return std::strerror(err); }

std::string SizeText(size_t bytes) {
    return bytes >= (1u << 20) && bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                                          : std::to_string(bytes) + " bytes";
}

std::string ParentOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// A rename is only durable once the folder entry itself reaches the disk.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void InjectWriteFault(WriteFault fault) { g_nextFault = fault; }

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/" + Project::Get().name;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/" + Project::Get().name;
    return Project::Get().name + "-data";
}

bool EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

Result<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that opening a pipe with no writer does not hang; the
    // flag means nothing for the regular files that get past the check.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Error{path, "", "cannot open: " + ErrnoText(errno)};
    const std::string tooLarge = "larger than " + SizeText(maxBytes) + ", not read";
    // Checked on the open file, so what is checked is what is read.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Error{path, "", S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file"};
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return Error{path, "", tooLarge};
    }
    std::string contents;
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Error{path, "byte " + std::to_string(contents.size()), "read failed: " + ErrnoText(err)};
        }
        // A file still growing while it is read.
        if (contents.size() + static_cast<size_t>(got) > maxBytes) {
            ::close(fd);
            return Error{path, "", tooLarge};
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

Result<void> WriteFileAtomic(const std::string& path, const std::string& contents) {
    WriteFault fault = TakeFault();
    if (path.empty()) return Error{path, "", "no file name"};

    std::string tempName = path + kTempSuffix;
    std::vector<char> pattern(tempName.begin(), tempName.end());
    pattern.push_back('\0');
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Error{path, "", "cannot create a temporary file: " + ErrnoText(errno)};
    tempName = pattern.data();

    auto fail = [&](std::string reason) -> Result<void> {
        if (fd >= 0) ::close(fd);
        ::unlink(tempName.c_str());
        return Error{path, "", std::move(reason)};
    };

    // mkstemp makes the file 0600; the target should get the usual mode, but
    // always one its owner can read back (the browser build's C library
    // starts with a mask of 0777, which would make every save unreadable).
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, (0666 & ~mask) | 0600);

    size_t written = 0;
    while (written < contents.size()) {
        if (fault == WriteFault::DuringWrite && written > 0) return fail("write interrupted");
        size_t chunk = contents.size() - written;
        if (fault == WriteFault::DuringWrite) chunk = (chunk + 1) / 2;
        ssize_t n = ::write(fd, contents.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write failed: " + ErrnoText(errno));
        }
        written += static_cast<size_t>(n);
    }
    if (fault == WriteFault::DuringWrite) return fail("write interrupted");
    if (::fsync(fd) != 0) return fail("flush failed: " + ErrnoText(errno));
    if (::close(fd) != 0) {
        fd = -1;
        return fail("close failed: " + ErrnoText(errno));
    }
    fd = -1;
    if (fault == WriteFault::BeforeRename) return fail("interrupted before the rename");
    if (std::rename(tempName.c_str(), path.c_str()) != 0) return fail("rename failed: " + ErrnoText(errno));
    SyncDirectory(ParentOf(path));
#ifdef __EMSCRIPTEN__
    // In the browser the folder is a copy in memory of the page's persistent
    // storage: ask the page to write it through (it coalesces the requests).
    EM_ASM(if (Module.squidgeSaved) Module.squidgeSaved(););
#endif
    return {};
}

int RemoveLeftoverTemporaries(const std::string& path) {
    if (path.empty()) return 0;
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(path).filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(ParentOf(path), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kTempRandomLength || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool ours = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            ours = ours && std::isalnum(static_cast<unsigned char>(name[i]));
        if (ours && entry.is_regular_file(ec) && fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

bool DeleteFile(const std::string& path) {
    return !path.empty() && std::remove(path.c_str()) == 0;
}

std::string KeepAside(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    std::string target = path + ".corrupt";
    // Older kept-aside copies are evidence too: never overwrite one.
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        if (n > 10000) return {};
        target = path + ".corrupt." + std::to_string(n);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) return {};
    return target;
}

}  // namespace sq
