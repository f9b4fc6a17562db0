#pragma once
// What the disk file system's two halves share: errno in the batch layer's terms, a descriptor
// that closes itself, and the stamp of a file's status.

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "batch/Files.h"

namespace brv::batch::posix {

inline TFileError FromErrno(int error)
{
    switch (error) {
    case 0:
        return TFileError::None;
    case ENOENT:
    case ENOTDIR:
        return TFileError::NotFound;
    case EACCES:
    case EPERM:
        return TFileError::AccessDenied;
    case EROFS:
        return TFileError::ReadOnly;
    case EISDIR:
        return TFileError::NotAFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TFileError::NoSpace;
    case EEXIST:
    case ENOTEMPTY:
        return TFileError::Exists;
    case ENAMETOOLONG:
        return TFileError::NameTooLong;
    default:
        return TFileError::IoError;
    }
}

inline TFileError FromErrorCode(const std::error_code& ec)
{
    return ec ? FromErrno(ec.value()) : TFileError::None;
}

// Closes a descriptor on every way out of a scope.
class TFd
{
public:
    explicit TFd(int fd)
        : FFd(fd)
    {}
    ~TFd()
    {
        if (FFd >= 0) {
            ::close(FFd);
        }
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    /// Closes now; close reports write errors that some file systems only see at this point.
    TFileError Close()
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0 ? TFileError::None : FromErrno(errno);
    }

private:
    int FFd;
};

/// The stamp of a file's status.
inline TFileStamp StampOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace brv::batch::posix
