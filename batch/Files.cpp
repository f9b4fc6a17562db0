#include "batch/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "batch/PosixFile.h"
#include "text/Ascii.h"

namespace brv::batch {

namespace fs = std::filesystem;
using posix::FromErrno;
using posix::FromErrorCode;
using posix::TFd;

namespace {

// Case-insensitive name order with byte order between names that differ only in case, so that
// the order is total and the same on every run.
bool NameLess(const TFolderEntry& a, const TFolderEntry& b)
{
    const auto folded = [](char x, char y) {
        return static_cast<unsigned char>(text::ToUpperAscii(x)) <
               static_cast<unsigned char>(text::ToUpperAscii(y));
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

// The status of path, links followed or not. A path past the system's limit is looked at from
// its folders opened one after the other, so that such a path still shows what it is.
bool StatPath(const std::string& path, struct stat& st, bool follow)
{
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0) {
        return true;
    }
    if (errno != ENAMETOOLONG) {
        return false;
    }
    std::string rest = path;
    while (rest.size() > 1 && rest.ends_with('/')) {
        rest.pop_back();
    }
    int folder = ::open(rest.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = rest.find_first_not_of('/');
    for (std::size_t slash = rest.find('/', start); folder >= 0 && slash != std::string::npos;
         slash = rest.find('/', start)) {
        const int next = ::openat(
            folder, rest.substr(start, slash - start).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
        start = rest.find_first_not_of('/', slash);
    }
    if (folder < 0) {
        return false;
    }
    const std::string name = start == std::string::npos ? "." : rest.substr(start);
    const bool found = ::fstatat(folder, name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    ::close(folder);
    return found;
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
    struct stat st
    {};
    return StatPath(path, st, true) && !S_ISDIR(st.st_mode);
}

bool TDiskFileSystem::FolderExists(const std::string& path)
{
    struct stat st
    {};
    return !path.empty() && StatPath(path, st, true) && S_ISDIR(st.st_mode);
}

bool TDiskFileSystem::EntryExists(const std::string& path)
{
    struct stat st
    {};
    return StatPath(path, st, false);
}

TFolderListing TDiskFileSystem::ListFolder(const std::string& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return {FromErrorCode(ec), {}};
    }
    TFolderListing listing;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        const bool folderEntry = it->is_directory(typeError);
        // an entry whose path passes the limit counts as a folder, so that the walk reports it
        // rather than passing it by as a file that matches no mask
        listing.Entries.push_back({it->path().filename().string(),
                                   folderEntry || typeError == std::errc::filename_too_long});
    }
    if (ec) {
        return {FromErrorCode(ec), {}};
    }
    std::sort(listing.Entries.begin(), listing.Entries.end(), NameLess);
    return listing;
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
        return {FromErrno(errno), {}, {}};
    }
    struct stat st
    {};
    if (::fstat(fd.Get(), &st) != 0) {
        return {FromErrno(errno), {}, {}};
    }
    if (!S_ISREG(st.st_mode)) {
        return {TFileError::NotAFile, {}, {}};
    }
    TReadResult result;
    result.Stamp = posix::StampOf(st);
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
            return {FromErrno(errno), {}, {}};
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    result.Content.resize(done);
    return result;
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

TFileError TDiskFileSystem::AppendToFile(const std::string& path, std::string_view content)
{
    TFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        return FromErrno(errno);
    }
    const off_t end = ::lseek(fd.Get(), 0, SEEK_END);
    TFileError error = WriteAll(fd.Get(), content);
    if (error == TFileError::None) {
        error = SyncFile(fd.Get());
    }
    if (error != TFileError::None && end >= 0) {
        [[maybe_unused]] const int cut = ::ftruncate(fd.Get(), end);
    }
    const TFileError closeError = fd.Close();
    return error == TFileError::None ? closeError : error;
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
        return files.ReplaceFile(fileName, lines[0], std::nullopt).Error; // the one text, as it is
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
    return files.ReplaceFile(fileName, text, std::nullopt).Error;
}

std::string LineSeparator()
{
    return "\n";
}

} // namespace brv::batch
