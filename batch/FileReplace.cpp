// The writing half of the disk file system: replacing a page (by rename, or in place where its
// folder takes no new file) and making whole backup copies.

#include <cstdio>
#include <fcntl.h>
#include <filesystem>

#include "batch/Files.h"
#include "batch/PosixFile.h"
#include "batch/TempFile.h"

namespace brv::batch {

namespace fs = std::filesystem;
using posix::FromErrno;
using posix::FromErrorCode;
using posix::TFd;

namespace {

// Gives the complete file from its name to a new name, never over an entry already there.
TFileError MoveNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return TFileError::None;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return FromErrno(errno);
    }
    // a file system without the no-replace rename still refuses a hard link over a name
    if (::link(from.c_str(), to.c_str()) != 0) {
        return FromErrno(errno);
    }
    ::unlink(from.c_str());
    return TFileError::None;
}

// The file at target now, to hold against the stamp taken when it was read.
TFileError CheckStamp(const std::string& target, const TFileStamp* expected)
{
    if (expected == nullptr) {
        return TFileError::None;
    }
    struct stat st
    {};
    if (::stat(target.c_str(), &st) != 0) {
        return FromErrno(errno);
    }
    return posix::StampOf(st) == *expected ? TFileError::None : TFileError::Changed;
}

// The whole of a file from its start, through an open descriptor.
TFileError ReadAt(int fd, std::string& content, std::size_t size)
{
    content.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, content.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? FromErrno(errno) : TFileError::Changed; // it has shrunk meanwhile
        }
        done += static_cast<std::size_t>(n);
    }
    return TFileError::None;
}

} // namespace

TFileError TDiskFileSystem::WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FromErrno(errno);
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return TFileError::None;
}

TFileError TDiskFileSystem::SyncFile(int fd)
{
    return ::fsync(fd) == 0 ? TFileError::None : FromErrno(errno);
}

TFileError TDiskFileSystem::RenameFile(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? TFileError::None : FromErrno(errno);
}

TReplaceResult TDiskFileSystem::ReplaceFile(const std::string& path,
                                            std::string_view content,
                                            const std::optional<TFileStamp>& expected)
{
    // A link is followed to the file it names: that file gets the new text, the link stays.
    std::error_code ec;
    const std::string target = fs::canonical(path, ec).string();
    if (ec) {
        return {FromErrorCode(ec), false};
    }
    struct stat st
    {};
    if (::stat(target.c_str(), &st) != 0) {
        return {FromErrno(errno), false};
    }
    if (!S_ISREG(st.st_mode)) {
        return {TFileError::NotAFile, false};
    }
    // Without any write permission the file is read-only, also for a user (root) whom the
    // system would let write.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return {TFileError::ReadOnly, false};
    }
    if (::access(target.c_str(), W_OK) != 0) {
        return {errno == EACCES ? TFileError::ReadOnly : FromErrno(errno), false};
    }
    const TFileStamp* stamp = expected ? &*expected : nullptr;
    if (const TFileError changed = CheckStamp(target, stamp); changed != TFileError::None) {
        return {changed, false};
    }

    // The new text goes to a temporary file beside the target and replaces it in one rename,
    // so that a failure at any point leaves the original as it was.
    std::string temp;
    TFd fd(CreateTempFile(target, temp));
    if (fd.Get() < 0) {
        // a folder that takes no new file may still hold a page its user may write
        return errno == EACCES || errno == EPERM ? WriteInPlace(target, content, stamp)
                                                 : TReplaceResult{FromErrno(errno)};
    }
    const TTempHold hold(temp, fd.Get()); // until it is renamed or removed
    TFileError error = WriteAll(fd.Get(), content);
    if (error == TFileError::None) {
        error = SyncFile(fd.Get());
    }
    if (error == TFileError::None) {
        // the owner first: changing it may clear set-id bits that the mode then restores;
        // who may not give the file away may still keep its group
        if (::fchown(fd.Get(), st.st_uid, st.st_gid) != 0) {
            [[maybe_unused]] const int grouped =
                ::fchown(fd.Get(), static_cast<uid_t>(-1), st.st_gid);
        }
        if (::fchmod(fd.Get(), st.st_mode & 07777) != 0) {
            error = FromErrno(errno);
        }
    }
    const TFileError closeError = fd.Close();
    if (error == TFileError::None) {
        error = closeError;
    }
    if (error == TFileError::None) {
        // an edit another program made while the new text was being made is kept, not lost
        error = CheckStamp(target, stamp);
    }
    if (error == TFileError::None) {
        error = RenameFile(temp, target);
    }
    if (error != TFileError::None) {
        ::unlink(temp.c_str());
    }
    // The folder is not synced after the rename: a crash may then bring back the old name's
    // content, which is whole as well, and a sync per file would double the time of a run.
    return {error, false};
}

TReplaceResult TDiskFileSystem::WriteInPlace(const std::string& target,
                                             std::string_view content,
                                             const TFileStamp* expected)
{
    TFd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        return {FromErrno(errno), false};
    }
    struct stat st
    {};
    if (::fstat(fd.Get(), &st) != 0) {
        return {FromErrno(errno), false};
    }
    if (!S_ISREG(st.st_mode)) {
        return {TFileError::NotAFile, false};
    }
    if (expected != nullptr && posix::StampOf(st) != *expected) {
        return {TFileError::Changed, false};
    }
    // The old content stays in memory until the new one is flushed: a write that fails half-way
    // puts it back, so the page is never left half old and half new.
    std::string old;
    if (const TFileError read = ReadAt(fd.Get(), old, static_cast<std::size_t>(st.st_size));
        read != TFileError::None) {
        return {read, false};
    }
    const auto writeOver = [&](std::string_view text) {
        if (::lseek(fd.Get(), 0, SEEK_SET) != 0) {
            return FromErrno(errno);
        }
        TFileError error = WriteAll(fd.Get(), text);
        if (error == TFileError::None &&
            ::ftruncate(fd.Get(), static_cast<off_t>(text.size())) != 0) {
            error = FromErrno(errno);
        }
        return error == TFileError::None ? SyncFile(fd.Get()) : error;
    };
    const TFileError error = writeOver(content);
    if (error != TFileError::None) {
        writeOver(old);
        return {error, false};
    }
    return {fd.Close(), true};
}

TFileError TDiskFileSystem::CopyFile(const std::string& from, const std::string& to)
{
    TFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.Get() < 0) {
        return FromErrno(errno);
    }
    struct stat st
    {};
    if (::fstat(in.Get(), &st) != 0) {
        return FromErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return TFileError::NotAFile;
    }
    if (EntryExists(to)) {
        return TFileError::Exists; // known before a byte is copied
    }
    // The copy is made under a temporary name and flushed before it takes its name, so that a
    // full disk or a kill never leaves a part of a file where a whole one is looked for.
    std::string temp;
    TFd out(CreateTempFile(to, temp));
    if (out.Get() < 0) {
        return FromErrno(errno);
    }
    const TTempHold hold(temp, out.Get());
    TFileError error = TFileError::None;
    std::string block(std::size_t{1} << 20, '\0');
    while (error == TFileError::None) {
        const ssize_t n = ::read(in.Get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? FromErrno(errno) : TFileError::None;
            break;
        }
        error = WriteAll(out.Get(), std::string_view(block.data(), static_cast<std::size_t>(n)));
    }
    if (error == TFileError::None) {
        error = SyncFile(out.Get());
    }
    if (error == TFileError::None && ::fchmod(out.Get(), st.st_mode & 0777) != 0) {
        error = FromErrno(errno);
    }
    const TFileError closeError = out.Close();
    if (error == TFileError::None) {
        error = closeError;
    }
    if (error == TFileError::None) {
        error = MoveNoReplace(temp, to);
    }
    if (error != TFileError::None) {
        ::unlink(temp.c_str());
    }
    return error;
}

} // namespace brv::batch
