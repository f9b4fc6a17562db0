#include "batch/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace brv::batch {

namespace fs = std::filesystem;

std::string_view DescribeFileError(TFileError error)
{
    switch (error) {
    case TFileError::None:
        return "no error";
    case TFileError::NotFound:
        return "file not found";
    case TFileError::AccessDenied:
        return "access denied";
    case TFileError::ReadOnly:
        return "read-only file";
    case TFileError::NotAFile:
        return "not a regular file";
    case TFileError::NoSpace:
        return "no space left on the device";
    case TFileError::IoError:
        return "input/output error";
    case TFileError::Exists:
        return "a file of that name already exists";
    case TFileError::NameTooLong:
        return "path too long";
    }
    return "unknown error";
}

namespace {

TFileError FromErrno(int error)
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

TFileError FromErrorCode(const std::error_code& ec)
{
    return ec ? FromErrno(ec.value()) : TFileError::None;
}

unsigned char FoldCase(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Case-insensitive name order with byte order between names that differ only in case, so that
// the order is total and the same on every run.
bool NameLess(const TFolderEntry& a, const TFolderEntry& b)
{
    const auto folded = [](char x, char y) {
        return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
    };
    if (std::lexicographical_compare(
            a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(), folded)) {
        return true;
    }
    if (std::lexicographical_compare(
            b.Name.begin(), b.Name.end(), a.Name.begin(), a.Name.end(), folded)) {
        return false;
    }
    return a.Name < b.Name;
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

// A new file of a name of its own beside target, open for writing; its name goes to temp.
int MakeTempBeside(const fs::path& target, std::string& temp)
{
    const std::string name = target.filename().string().substr(0, 200); // room for the suffix
    temp = (target.parent_path() / ("." + name + ".brv-XXXXXX")).string();
    return ::mkostemp(temp.data(), O_CLOEXEC);
}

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

} // namespace

std::int64_t TDiskFileSystem::FileSize(const std::string& path)
{
    struct stat st
    {};
    if (::stat(path.c_str(), &st) == 0) {
        return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    }
    // a dangling link is still an entry of that name
    return ::lstat(path.c_str(), &st) == 0 ? 0 : -1;
}

bool TDiskFileSystem::FileExists(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool TDiskFileSystem::FolderExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool TDiskFileSystem::EntryExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::optional<std::vector<TFolderEntry>> TDiskFileSystem::ListFolder(const std::string& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return std::nullopt;
    }
    std::vector<TFolderEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    if (ec) {
        return std::nullopt;
    }
    std::sort(entries.begin(), entries.end(), NameLess);
    return entries;
}

std::optional<TFolderId> TDiskFileSystem::FolderIdOf(const std::string& folder)
{
    struct stat st
    {};
    if (::stat(folder.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return TFolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

TReadResult TDiskFileSystem::ReadFile(const std::string& path)
{
    // O_NONBLOCK: a pipe that matches a mask must not hold the run; it is refused below
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        return {FromErrno(errno), {}};
    }
    struct stat st
    {};
    if (::fstat(fd.Get(), &st) != 0) {
        return {FromErrno(errno), {}};
    }
    if (!S_ISREG(st.st_mode)) {
        return {TFileError::NotAFile, {}};
    }
    TReadResult result;
    // one byte more than the size, so that the end of the file is seen without growing
    result.Content.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    while (true) {
        if (done == result.Content.size()) {
            result.Content.resize(done * 2); // the file has grown since fstat
        }
        const ssize_t n =
            ::read(fd.Get(), result.Content.data() + done, result.Content.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {FromErrno(errno), {}};
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    result.Content.resize(done);
    return result;
}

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

TFileError TDiskFileSystem::ReplaceFile(const std::string& path, std::string_view content)
{
    // A link is followed to the file it names: that file gets the new text, the link stays.
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    if (ec) {
        return FromErrorCode(ec);
    }
    struct stat st
    {};
    if (::stat(target.c_str(), &st) != 0) {
        return FromErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return TFileError::NotAFile;
    }
    // Without any write permission the file is read-only, also for a user (root) whom the
    // system would let write.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return TFileError::ReadOnly;
    }
    if (::access(target.c_str(), W_OK) != 0) {
        return errno == EACCES ? TFileError::ReadOnly : FromErrno(errno);
    }

    // The new text goes to a temporary file beside the target and replaces it in one rename,
    // so that a failure at any point leaves the original as it was.
    std::string temp;
    TFd fd(MakeTempBeside(target, temp));
    if (fd.Get() < 0) {
        return FromErrno(errno);
    }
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
        error = RenameFile(temp, target.string());
    }
    if (error != TFileError::None) {
        ::unlink(temp.c_str());
    }
    // The folder is not synced after the rename: a crash may then bring back the old name's
    // content, which is whole as well, and a sync per file would double the time of a run.
    return error;
}

TFileError TDiskFileSystem::CreateFolders(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return FromErrorCode(ec);
    }
    return FolderExists(folder) ? TFileError::None : TFileError::NotAFile;
}

TFileError TDiskFileSystem::CreateFolder(const std::string& folder)
{
    return ::mkdir(folder.c_str(), 0777) == 0 ? TFileError::None : FromErrno(errno);
}

TFileError TDiskFileSystem::RemoveEmptyFolder(const std::string& folder)
{
    return ::rmdir(folder.c_str()) == 0 ? TFileError::None : FromErrno(errno);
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
    TFd out(MakeTempBeside(fs::path(to), temp));
    if (out.Get() < 0) {
        return FromErrno(errno);
    }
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

TDiskFileSystem& DiskFileSystem()
{
    static TDiskFileSystem files;
    return files;
}

std::int64_t QueryFileSize(IFileSystem& files, const std::string& fileName)
{
    return files.FileSize(fileName);
}

TFileError SaveLines(IFileSystem& files,
                     std::span<const std::string> lines,
                     const std::string& fileName,
                     std::string_view separator)
{
    if (lines.size() == 1) {
        return files.ReplaceFile(fileName, lines[0]); // the engine's one output text, as it is
    }
    std::size_t total = 0;
    for (const std::string& line : lines) {
        total += line.size();
    }
    if (!lines.empty()) {
        total += (lines.size() - 1) * separator.size();
    }
    std::string text;
    text.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text.append(separator);
        }
        text.append(lines[i]);
    }
    return files.ReplaceFile(fileName, text);
}

std::string LineSeparator()
{
    return "\n";
}

} // namespace brv::batch
