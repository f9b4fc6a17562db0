// The temporary files a replacement or a copy writes beside its target: their names, the lock
// each holds while it is written, the list of those this process is writing (so that a second
// interrupt removes them before the process ends) and the removal of those an ended run left.

#include "batch/TempFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/Files.h"
#include "batch/PosixFile.h"

namespace brv::batch {

namespace fs = std::filesystem;
using posix::TFd;

namespace {

constexpr std::string_view TempMark = ".brv-";
constexpr std::size_t TempLetters = 6; // what mkostemp puts for "XXXXXX"

// One temporary file being written. A signal handler reads the path only while the generation
// stays the same, so it never acts on a path that is half written over.
struct TSlot
{
    std::atomic<int> State = 0; // 0 free, 1 being filled or emptied, 2 holds a live path
    std::atomic<unsigned> Generation = 0;
    char Path[4096] = {};
};

// One slot per thread that can write at once: up to 1024 workers and the main thread.
std::array<TSlot, 1040> Slots;

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsTempFileName(std::string_view name)
{
    if (name.size() < 2 + TempMark.size() + TempLetters || name[0] != '.') {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - TempLetters);
    const std::string_view mark = name.substr(name.size() - TempLetters - TempMark.size());
    return mark.starts_with(TempMark) && std::all_of(tail.begin(), tail.end(), IsLetterOrDigit);
}

TTempHold::TTempHold(const std::string& path, int fd)
    : FLock(fd >= 0 ? ::dup(fd) : -1) // the lock lasts while any descriptor of it is open
{
    if (fd < 0 || path.size() >= sizeof(TSlot::Path)) {
        return;
    }
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        int expected = 0;
        if (Slots[i].State.compare_exchange_strong(expected, 1)) {
            Slots[i].Generation.fetch_add(1);
            std::memcpy(Slots[i].Path, path.c_str(), path.size() + 1);
            Slots[i].State.store(2);
            FSlot = static_cast<int>(i);
            return;
        }
    }
}

TTempHold::~TTempHold()
{
    if (FSlot >= 0) {
        TSlot& slot = Slots[static_cast<std::size_t>(FSlot)];
        slot.State.store(1);
        slot.Generation.fetch_add(1);
        slot.State.store(0);
    }
    if (FLock >= 0) {
        ::close(FLock);
    }
}

void RemoveTempFilesAndExit(int status)
{
    for (TSlot& slot : Slots) {
        const unsigned generation = slot.Generation.load();
        if (slot.State.load() != 2) {
            continue;
        }
        char path[sizeof(TSlot::Path)];
        std::memcpy(path, slot.Path, sizeof(path));
        path[sizeof(path) - 1] = '\0';
        if (slot.State.load() == 2 && slot.Generation.load() == generation) {
            ::unlink(path);
        }
    }
    ::_exit(status);
}

int TDiskFileSystem::CreateTempFile(const std::string& target, std::string& temp)
{
    const fs::path path(target);
    const std::string name = path.filename().string().substr(0, 200); // room for the suffix
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = (path.parent_path() / ("." + name + std::string(TempMark) + "XXXXXX")).string();
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            return fd;
        }
        // Another run removing leftovers may have found the name in the moment before the
        // lock; then the file is gone from its folder, and a new one is made.
        struct stat st
        {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool TDiskFileSystem::RemoveLeftoverTemp(const std::string& path)
{
    if (!IsTempFileName(fs::path(path).filename().string())) {
        return false;
    }
    TFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return false; // a run is still writing it
    }
    // Still the file that was locked: once renamed to its target, its name holds nothing.
    struct stat locked
    {};
    struct stat named
    {};
    if (::fstat(fd.Get(), &locked) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        !S_ISREG(named.st_mode) || locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

} // namespace brv::batch
