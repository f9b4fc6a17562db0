/*
 * Tests the disk file system's operations on real temporary folders: replacing content through
 * ReplaceFile and SaveLines, copying, creating folders, sizes, existence checks, listing and
 * reading. A subclass fails one chosen step of the replacement, so each failure can be shown to
 * leave the original bytes and no stray entry. EntriesOf and ModeOf give the folder contents and
 * permission bits that the checks compare.
 */
#include "batch/Files.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::TTempFolder;
namespace fs = std::filesystem;

// Every entry of a folder, to show that no temporary file was left behind.
std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, so the comparison does not depend on the order in which the directory returns its
    // entries.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st
    {};
    ::stat(path.c_str(), &st);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so a
    // regular file's mode compares equal to 0640.
    return st.st_mode & 07777;
}

// The real file system with one step of the replacement failing.
class TFailingDisk final : public TDiskFileSystem
{
public:
    // Each instance fails its chosen step on every call, whatever the file.
    enum class TStep
    {
        Write,
        Sync,
        Rename,
    };
    explicit TFailingDisk(TStep step)
        : FStep(step)
    {}

protected:
    TFileError WriteAll(int fd, std::string_view content) override
    {
        if (FStep == TStep::Write) {
            // the disk fills up half-way through the new text
            TDiskFileSystem::WriteAll(fd, content.substr(0, content.size() / 2));
            return TFileError::NoSpace;
        }
        return TDiskFileSystem::WriteAll(fd, content);
    }
    TFileError SyncFile(int fd) override
    {
        return FStep == TStep::Sync ? TFileError::IoError : TDiskFileSystem::SyncFile(fd);
    }
    TFileError RenameFile(const std::string& from, const std::string& to) override
    {
        return FStep == TStep::Rename ? TFileError::IoError : TDiskFileSystem::RenameFile(from, to);
    }

private:
    TStep FStep;
};

TEST(ReplaceFile, ReplacesContentAndKeepsPermissionBits)
{
    TTempFolder folder;
    const std::string path = folder.Write("a.htm", "<p>  old  </p>\n");
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(DiskFileSystem().ReplaceFile(path, "<p>new</p>", std::nullopt).Error,
              TFileError::None);
    EXPECT_EQ(folder.Read("a.htm"), "<p>new</p>");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(EntriesOf(folder.Path()), std::vector<std::string>{"a.htm"});
}

TEST(ReplaceFile, AnyFailedStepLeavesTheOriginalAndNoTemporaryFile)
{
    // Each failing step is paired with the error that SaveLines must pass back.
    const std::pair<TFailingDisk::TStep, TFileError> steps[] = {
        {TFailingDisk::TStep::Write, TFileError::NoSpace},
        {TFailingDisk::TStep::Sync, TFileError::IoError},
        {TFailingDisk::TStep::Rename, TFileError::IoError},
    };
    for (const auto& [step, error] : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        TTempFolder folder;
        // The original is longer than the new text and has CRLF lines, so a half-written or
        // cut-short result cannot pass for it.
        const std::string original = std::string(4096, 'x') + "\r\n<p>  keep me  </p>\r\n";
        const std::string path = folder.Write("a.htm", original);
        TFailingDisk disk(step);
        EXPECT_EQ(SaveLines(disk, std::vector<std::string>{"<p>keep me</p>"}, path, "\n"), error);
        EXPECT_EQ(folder.Read("a.htm"), original);
        // Only a.htm remains, so the temporary file of the failed replacement is gone.
        EXPECT_EQ(EntriesOf(folder.Path()), std::vector<std::string>{"a.htm"});
    }
}

TEST(ReplaceFile, KeepsTheOwnerWhereAllowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    TTempFolder folder;
    const std::string path = folder.Write("a.htm", "<p>  x </p>\n");
    // The ids are arbitrary numbers and need not belong to any account.
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    EXPECT_EQ(DiskFileSystem().ReplaceFile(path, "<p>x</p>", std::nullopt).Error, TFileError::None);
    struct stat st
    {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// Root may write to any file; a file without write permission is still left alone.
TEST(ReplaceFile, AFileWithoutWritePermissionIsReadOnlyEvenForRoot)
{
    TTempFolder folder;
    const std::string path = folder.Write("a.htm", "<p>  x </p>\n");
    ::chmod(path.c_str(), 0444);
    // With mode 0444, ReplaceFile returns ReadOnly even though root could open the file for
    // writing. It leaves both the content and the mode unchanged.
    EXPECT_EQ(DiskFileSystem().ReplaceFile(path, "<p>x</p>", std::nullopt).Error,
              TFileError::ReadOnly);
    EXPECT_EQ(folder.Read("a.htm"), "<p>  x </p>\n");
    EXPECT_EQ(ModeOf(path), 0444u);
}

TEST(ReplaceFile, ALinkHasItsTargetReplacedAndStaysALink)
{
    TTempFolder folder;
    const std::string target = folder.Write("real/a.htm", "<p>  x </p>\n");
    // The link's target is relative, resolved from the folder that holds the link.
    fs::create_symlink("real/a.htm", folder.Path("link.htm"));
    EXPECT_EQ(DiskFileSystem().ReplaceFile(folder.Path("link.htm"), "<p>x</p>", std::nullopt).Error,
              TFileError::None);
    EXPECT_TRUE(fs::is_symlink(folder.Path("link.htm")));
    EXPECT_EQ(folder.Read("real/a.htm"), "<p>x</p>");
    // The new content is put in real/, beside the target, and no temporary file is left there.
    EXPECT_EQ(EntriesOf(folder.Path("real")), std::vector<std::string>{"a.htm"});
}

TEST(ReplaceFile, AVanishedFileIsNotCreatedAgain)
{
    TTempFolder folder;
    // Replacing a missing path reports NotFound instead of creating a new file.
    EXPECT_EQ(DiskFileSystem().ReplaceFile(folder.Path("gone.htm"), "x", std::nullopt).Error,
              TFileError::NotFound);
    EXPECT_FALSE(fs::exists(folder.Path("gone.htm")));
}

TEST(SaveLines, JoinsItemsWithTheSeparatorOnlyBetweenThem)
{
    TTempFolder folder;
    const std::string path = folder.Write("a.htm", "old");
    // The empty middle item still has a separator on each side, which gives two newlines in a row.
    EXPECT_EQ(SaveLines(DiskFileSystem(), std::vector<std::string>{"a", "", "b"}, path, "\n"),
              TFileError::None);
    EXPECT_EQ(folder.Read("a.htm"), "a\n\nb");
    // With no items the file is emptied, not left with its old content.
    EXPECT_EQ(SaveLines(DiskFileSystem(), std::vector<std::string>{}, path, "\n"),
              TFileError::None);
    EXPECT_EQ(folder.Read("a.htm"), "");
}

TEST(CopyFile, MakesAWholeCopyAndNeverReplacesAnEntry)
{
    TTempFolder folder;
    // 3 << 20 is 3 MiB, so the copy spans several blocks.
    const std::string from = folder.Write("a.htm", std::string(3 << 20, 'a')); // several blocks
    ::chmod(from.c_str(), 0640);
    fs::create_directory(folder.Path("bak"));
    TDiskFileSystem& disk = DiskFileSystem();
    EXPECT_EQ(disk.CopyFile(from, folder.Path("bak/a.htm")), TFileError::None);
    EXPECT_TRUE(folder.Read("bak/a.htm") == folder.Read("a.htm"));
    EXPECT_EQ(ModeOf(folder.Path("bak/a.htm")), 0640u);

    folder.Write("b.htm", "<p>other</p>");
    // A copy onto an existing entry fails with Exists and leaves that entry's content as it was.
    // CreateFolder on an existing folder fails the same way.
    EXPECT_EQ(disk.CopyFile(folder.Path("b.htm"), folder.Path("bak/a.htm")), TFileError::Exists);
    EXPECT_TRUE(folder.Read("bak/a.htm") == folder.Read("a.htm"));
    EXPECT_EQ(disk.CreateFolder(folder.Path("bak")), TFileError::Exists);
    EXPECT_EQ(EntriesOf(folder.Path("bak")), std::vector<std::string>{"a.htm"});
}

TEST(DiskFileSystem, SizesAndEntries)
{
    TTempFolder folder;
    folder.Write("a.htm", "12345");
    fs::create_directory(folder.Path("sub"));
    // The link points to nothing, yet EntryExists still counts it.
    fs::create_symlink("nowhere", folder.Path("dangling"));
    TDiskFileSystem& disk = DiskFileSystem();
    EXPECT_EQ(QueryFileSize(disk, folder.Path("a.htm")), 5);
    EXPECT_EQ(QueryFileSize(disk, folder.Path("missing.htm")), -1);
    EXPECT_TRUE(disk.FileExists(folder.Path("a.htm")));
    EXPECT_FALSE(disk.FileExists(folder.Path("sub"))); // a folder is no file
    EXPECT_TRUE(disk.FolderExists(folder.Path("sub")));
    EXPECT_TRUE(disk.EntryExists(folder.Path("dangling")));

    // a sparse file past 4 GiB keeps its whole size
    const std::string big = folder.Write("big.htm", "");
    // truncate gives a 5 GiB sparse file without writing its bytes, so the size check needs no
    // real disk space.
    ASSERT_EQ(::truncate(big.c_str(), 5368709120), 0);
    EXPECT_EQ(QueryFileSize(disk, big), 5368709120);
}

TEST(DiskFileSystem, ListsFoldersInCaseInsensitiveNameOrder)
{
    TTempFolder folder;
    for (const char* name : {"b.htm", "A.htm", "c.htm", ".hidden", "B.htm"}) {
        folder.Write(name, "");
    }
    fs::create_directory(folder.Path("a-dir"));
    // A link to a folder is listed as a folder.
    fs::create_directory_symlink(folder.Path("a-dir"), folder.Path("Z-link"));
    const TFolderListing listing = DiskFileSystem().ListFolder(folder.Path());
    ASSERT_EQ(listing.Error, TFileError::None);
    std::vector<std::string> names;
    for (const TFolderEntry& entry : listing.Entries) {
        names.push_back(entry.Name + (entry.IsFolder ? "/" : ""));
    }
    // Names are compared without case, and .hidden is listed too. a-dir comes before A.htm because
    // '-' sorts before '.'. B.htm and b.htm are equal without case, and the uppercase name comes
    // first.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  ".hidden", "a-dir/", "A.htm", "B.htm", "b.htm", "c.htm", "Z-link/"}));
    EXPECT_EQ(DiskFileSystem().ListFolder(folder.Path("missing")).Error, TFileError::NotFound);
}

TEST(DiskFileSystem, ReadingAPipeFailsInsteadOfWaiting)
{
    TTempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Path("pipe.htm").c_str(), 0600), 0);
    // Opening a named pipe for reading would wait for a writer. ReadFile instead reports NotAFile.
    EXPECT_EQ(DiskFileSystem().ReadFile(folder.Path("pipe.htm")).Error, TFileError::NotAFile);
}

} // namespace
} // namespace brv::batch
