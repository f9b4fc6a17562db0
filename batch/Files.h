#pragma once
// How the batch layer reaches files. Everything goes through IFileSystem so that tests can make
// a chosen read, write, rename or copy fail; TDiskFileSystem is the real thing.
// Paths are byte strings with '/' as the separator; nothing here throws.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brv::batch {

/// Why a file operation failed.
enum class TFileError
{
    None,
    NotFound,
    AccessDenied,
    ReadOnly, // the file has no write permission; it is never replaced
    NotAFile, // a folder, a device, a pipe: nothing to read or replace
    NoSpace,
    IoError,
    Exists,      // an entry of that name is already there; it is never replaced
    NameTooLong, // the path passes the system's limit
    Changed,     // another program changed the file after it was read; it is left as it is
};

/// One entry of a folder listing.
struct TFolderEntry
{
    std::string Name;
    bool IsFolder = false; // a folder, or a link to one
};

/// A folder's entries, or why they could not be read.
struct TFolderListing
{
    TFileError Error = TFileError::None;
    std::vector<TFolderEntry> Entries;
};

/// What a folder is on disk: the walk never enters a folder it is already inside.
struct TFolderId
{
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const TFolderId&) const = default;
};

/// What a file was when it was read; a replacement checks that it still is.
struct TFileStamp
{
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0; // the modification time in nanoseconds
    bool operator==(const TFileStamp&) const = default;
};

/// The content of a file that could be read, or why not.
struct TReadResult
{
    TFileError Error = TFileError::None;
    std::string Content;
    TFileStamp Stamp; // the file as the read found it
};

/// How a replacement went.
struct TReplaceResult
{
    TFileError Error = TFileError::None;
    bool InPlace = false; // written over the file itself: its folder takes no new file
};

/// The file operations of a run.
class IFileSystem
{
public:
    virtual ~IFileSystem() = default;
    /// The size of any entry of that name (links followed), or -1 when there is none.
    virtual std::int64_t FileSize(const std::string& path) = 0;
    /// True for a file or a link to one; a folder does not count.
    virtual bool FileExists(const std::string& path) = 0;
    /// True for a folder or a link to one.
    virtual bool FolderExists(const std::string& path) = 0;
    /// True when any entry of that name exists, a dangling link included.
    virtual bool EntryExists(const std::string& path) = 0;
    /// The folder's entries without "." and "..", in case-insensitive name order, or why it
    /// cannot be listed.
    virtual TFolderListing ListFolder(const std::string& folder) = 0;
    /// The identity of a folder (links followed), none when it cannot be looked at.
    virtual std::optional<TFolderId> FolderIdOf(const std::string& folder) = 0;
    /// The whole content of a regular file.
    virtual TReadResult ReadFile(const std::string& path) = 0;
    /// Replaces the file's content atomically: on failure the file stays as it was. With a
    /// stamp, a file that is no longer what was read stays as it is (Changed). A file in a folder
    /// that takes no new file is written over in place, its old content written back when that
    /// fails.
    virtual TReplaceResult ReplaceFile(const std::string& path,
                                       std::string_view content,
                                       const std::optional<TFileStamp>& expected) = 0;
    /// Creates the folder and every missing parent.
    virtual TFileError CreateFolders(const std::string& folder) = 0;
    /// Creates one folder whose parent exists; Exists when any entry has that name, so that of
    /// two processes asking for the same name only one gets it.
    virtual TFileError CreateFolder(const std::string& folder) = 0;
    /// Removes a folder only when it is empty.
    virtual TFileError RemoveEmptyFolder(const std::string& folder) = 0;
    /// Copies a file to a new name. The copy appears whole and flushed or not at all, and an
    /// entry already at the target is never replaced (Exists).
    virtual TFileError CopyFile(const std::string& from, const std::string& to) = 0;
    /// Adds content at the end of a file, created when missing, and flushes it. On failure the
    /// file is cut back to where it ended, so no half of the content stays.
    virtual TFileError AppendToFile(const std::string& path, std::string_view content) = 0;
    /// Removes a temporary file (IsTempFileName) that an ended run left behind; one that a run
    /// still writes is kept. True when it was removed. A file system that makes no temporary
    /// files has none to remove.
    virtual bool RemoveLeftoverTemp(const std::string& /*path*/) { return false; }
};

/// The real file system, through std::filesystem and POSIX calls.
class TDiskFileSystem : public IFileSystem
{
public:
    std::int64_t FileSize(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    bool EntryExists(const std::string& path) override;
    TFolderListing ListFolder(const std::string& folder) override;
    std::optional<TFolderId> FolderIdOf(const std::string& folder) override;
    TReadResult ReadFile(const std::string& path) override;
    TReplaceResult ReplaceFile(const std::string& path,
                               std::string_view content,
                               const std::optional<TFileStamp>& expected) override;
    TFileError CreateFolders(const std::string& folder) override;
    TFileError CreateFolder(const std::string& folder) override;
    TFileError RemoveEmptyFolder(const std::string& folder) override;
    TFileError CopyFile(const std::string& from, const std::string& to) override;
    TFileError AppendToFile(const std::string& path, std::string_view content) override;
    bool RemoveLeftoverTemp(const std::string& path) override;

protected:
    // The steps of ReplaceFile and CopyFile, open to tests that make one of them fail on a real
    // disk.
    virtual TFileError WriteAll(int fd, std::string_view content);
    virtual TFileError SyncFile(int fd);
    virtual TFileError RenameFile(const std::string& from, const std::string& to);
    /// Makes a new file beside target, locked while it is open, and puts its name in temp; the
    /// descriptor, or -1 and errno.
    virtual int CreateTempFile(const std::string& target, std::string& temp);

private:
    TReplaceResult
    WriteInPlace(const std::string& target, std::string_view content, const TFileStamp* expected);
};

/// True for the name (without its folder) of a temporary file that a replacement or a copy
/// writes beside its target: "." + the target's name + ".brv-" + six letters or digits.
bool IsTempFileName(std::string_view name);

/// Removes every temporary file this process is writing at the moment, then ends the process
/// with status. Safe in a signal handler: a second interrupt ends the run at once, and leaves no
/// temporary file behind.
[[noreturn]] void RemoveTempFilesAndExit(int status);

/// The process's one real file system.
TDiskFileSystem& DiskFileSystem();

/// The size in bytes of the entry of that name, or -1 when there is none.
std::int64_t QueryFileSize(IFileSystem& files, const std::string& fileName);

/// Writes the lines joined by separator over the file, atomically.
TFileError SaveLines(IFileSystem& files,
                     std::span<const std::string> lines,
                     const std::string& fileName,
                     std::string_view separator);

/// The line break of everything the program writes: one LF.
std::string LineSeparator();

} // namespace brv::batch
