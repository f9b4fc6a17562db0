// Faults during a whole run on real files. Whatever goes wrong, every file of the run ends up
// either with its original bytes or with the complete output, never with a half-written text
// under its name, and its row says what happened.

#include <chrono>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "batch/Run.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::TRecordingObserver;
using test::TTempFolder;
namespace fs = std::filesystem;

TRunRequest AllOnWithBackup()
{
    TRunRequest request = test::AllOn();
    request.Backup = true;
    return request;
}

/// A whole run over the pages of folder, recorded by observer.
TRunEnd RunFolder(TRunRequest request,
                  const std::string& folder,
                  IRunObserver& observer,
                  IFileSystem& files = DiskFileSystem())
{
    request.Path = folder;
    request.Masks = "*.htm";
    const TStopToken stop;
    return TBatchRun(std::move(request), observer, stop, files).RunOptimize();
}

std::string Optimized(const std::string& text)
{
    return OptimizePage(text, AllOnWithBackup().Switches);
}

/// A page of about size bytes whose output is clearly shorter than itself.
std::string Page(std::size_t size, char mark)
{
    std::string page =
        "<html>\r\n<head><meta name=\"Generator\" content=\"x\"></head>\r\n<body>\r\n";
    while (page.size() < size) {
        page += "  <p class=\"c\">  <strong>";
        page += mark;
        page += "</strong>   text   </p>  <!-- note -->\r\n";
    }
    return page + "</body>\r\n</html>\r\n";
}

/// The names under folder that the replacement uses for its temporary files.
std::vector<std::string> TemporaryFiles(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().find(".brv-") != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// The real disk with one step failing for one chosen file.
class TFaultyDisk final : public TDiskFileSystem
{
public:
    enum class TStep
    {
        None,
        Read,
        Write, // the disk fills up half-way through the new text
        Sync,
        Rename,
    };
    TStep Step = TStep::None;
    std::string Victim;      // the file name that the step fails for
    bool InBackups = false;  // the write or flush fails for the backup copy, not the page
    bool NoNewFiles = false; // the pages' folders take no new file; the backup folder does

    TReadResult ReadFile(const std::string& path) override
    {
        if (Step == TStep::Read && fs::path(path).filename() == Victim) {
            return {TFileError::IoError, {}, {}};
        }
        return TDiskFileSystem::ReadFile(path);
    }

protected:
    TFileError WriteAll(int fd, std::string_view content) override
    {
        if (Step == TStep::Write && WritesVictim(fd) && !FFullDiskSeen) {
            FFullDiskSeen = true; // then the room is back, as when another file was removed
            TDiskFileSystem::WriteAll(fd, content.substr(0, content.size() / 2));
            return TFileError::NoSpace;
        }
        return TDiskFileSystem::WriteAll(fd, content);
    }
    TFileError SyncFile(int fd) override
    {
        return Step == TStep::Sync && WritesVictim(fd) ? TFileError::IoError
                                                       : TDiskFileSystem::SyncFile(fd);
    }
    TFileError RenameFile(const std::string& from, const std::string& to) override
    {
        return Step == TStep::Rename && fs::path(to).filename() == Victim
                   ? TFileError::AccessDenied
                   : TDiskFileSystem::RenameFile(from, to);
    }

    int CreateTempFile(const std::string& target, std::string& temp) override
    {
        if (NoNewFiles && !fs::path(target).parent_path().filename().string().ends_with(".bak")) {
            errno = EACCES;
            return -1;
        }
        return TDiskFileSystem::CreateTempFile(target, temp);
    }

private:
    bool FFullDiskSeen = false;

    // The temporary file of the victim carries the victim's name; a copy's lies in the backup
    // folder.
    bool WritesVictim(int fd) const
    {
        std::error_code ec;
        const fs::path open = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        return open.filename().string().find(Victim) != std::string::npos &&
               open.parent_path().filename().string().ends_with(".bak") == InBackups;
    }
};

// A folder run with backups over site/a.htm, site/b.htm and site/sub/c.htm.
struct TFaultRun
{
    TTempFolder Folder;
    TRecordingObserver Host;
    TFaultyDisk Disk;
    TRunRequest Request = AllOnWithBackup();
    std::map<std::string, std::string> Originals{
        {"a.htm", Page(40000, 'a')}, {"b.htm", Page(70000, 'b')}, {"sub/c.htm", Page(9000, 'c')}};

    TFaultRun()
    {
        for (const auto& [name, content] : Originals) {
            Folder.Write("site/" + name, content);
        }
    }
    void Run(const std::string& path)
    {
        Request.SubFolders = true;
        RunFolder(Request, path, Host, Disk);
    }
    const TFileItem* RowOf(const std::string& name) const
    {
        for (const TFileItem& row : Host.Rows) {
            if (row.FileName == name) {
                return &row;
            }
        }
        return nullptr;
    }
};

struct TFaultCase
{
    const char* Name;
    TFaultyDisk::TStep Step;
    void (*Arrange)(TFaultRun&); // a fault of the real disk; may be empty
    TFileFailure Failure;        // of b.htm's row
    bool BackedUp;               // b.htm's original is in the backup folder
    bool Gone;                   // b.htm no longer exists
};

const TFaultCase FaultCases[] = {
    {"FullDiskDuringTheWrite",
     TFaultyDisk::TStep::Write,
     nullptr,
     {TStage::Write, TFileError::NoSpace, {}},
     true,
     false},
    {"FlushFails",
     TFaultyDisk::TStep::Sync,
     nullptr,
     {TStage::Write, TFileError::IoError, {}},
     true,
     false},
    {"FullDiskDuringTheBackupCopy",
     TFaultyDisk::TStep::Write,
     [](TFaultRun& r) { r.Disk.InBackups = true; },
     {TStage::Backup, TFileError::NoSpace, {}},
     false,
     false},
    {"RenameRefused",
     TFaultyDisk::TStep::Rename,
     nullptr,
     {TStage::Write, TFileError::AccessDenied, {}},
     true,
     false},
    {"ReadError",
     TFaultyDisk::TStep::Read,
     nullptr,
     {TStage::Read, TFileError::IoError, {}},
     false,
     false},
    {"ReadOnlyFile",
     TFaultyDisk::TStep::None,
     [](TFaultRun& r) {
         fs::permissions(r.Folder.Path("site/b.htm"),
                         fs::perms::owner_read | fs::perms::group_read);
     },
     {TStage::Write, TFileError::ReadOnly, {}},
     true,
     false},
    {"VanishesBetweenTheListAndItsTurn",
     TFaultyDisk::TStep::None,
     [](TFaultRun& r) {
         r.Host.OnFileDone = [&r](int) { fs::remove(r.Folder.Path("site/b.htm")); };
     },
     {TStage::Read, TFileError::NotFound, {}},
     false,
     true},
};

TEST(FaultyRun, EveryFileIsWholeOldOrWholeNewAndTheRowSaysWhichFailed)
{
    for (const TFaultCase& c : FaultCases) {
        SCOPED_TRACE(c.Name);
        TFaultRun r;
        r.Disk.Step = c.Step;
        r.Disk.Victim = "b.htm";
        if (c.Arrange) {
            c.Arrange(r);
        }
        r.Run(r.Folder.Path("site"));

        ASSERT_EQ(r.Host.Rows.size(), 3u);
        for (const auto& [name, original] : r.Originals) {
            SCOPED_TRACE(name);
            const std::string now = r.Folder.Read("site/" + name);
            const TFileItem* row = r.RowOf(fs::path(name).filename().string());
            ASSERT_NE(row, nullptr);
            if (name == "b.htm") {
                EXPECT_FALSE(row->Success);
                EXPECT_EQ(row->Failure, c.Failure);
                EXPECT_EQ(fs::exists(r.Folder.Path("site/b.htm")), !c.Gone);
                if (!c.Gone) {
                    EXPECT_TRUE(now == original) << "b.htm holds " << now.size() << " bytes";
                }
                // a backup copy is whole or not there at all
                EXPECT_EQ(fs::exists(r.Folder.Path("site.bak/b.htm")), c.BackedUp);
                EXPECT_EQ(r.Folder.Read("site.bak/b.htm") == original, c.BackedUp);
            } else {
                EXPECT_TRUE(row->Success);
                EXPECT_TRUE(now == Optimized(original));
                EXPECT_TRUE(r.Folder.Read("site.bak/" + name) == original);
            }
        }
        EXPECT_EQ(TemporaryFiles(r.Folder.Path()), std::vector<std::string>());
    }
}

// A real file system too small for the new text or for the backup copy: the write fails with
// the disk's own error, and no part of a copy is left where a whole one would be looked for.
TEST(FaultyRun, ARealFullDiskKeepsTheOriginal)
{
    const std::pair<bool, TFileFailure> cases[] = {
        {false, {TStage::Write, TFileError::NoSpace, {}}},
        {true, {TStage::Backup, TFileError::NoSpace, {}}},
    };
    for (const auto& [backup, failure] : cases) {
        SCOPED_TRACE(backup);
        TTempFolder folder;
        const std::string disk = folder.Path("disk");
        fs::create_directories(disk);
        if (::mount("brv-full", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
            GTEST_SKIP() << "cannot mount a small file system here (needs root)";
        }
        const std::string page = Page(100000, 'x');
        fs::create_directories(disk + "/site");
        std::ofstream(disk + "/site/a.htm", std::ios::binary) << page;
        {
            // fill the disk up, then give back a little: the new text starts and runs out of room
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        fs::resize_file(disk + "/filler", fs::file_size(disk + "/filler") - 8192);
        TRecordingObserver host;
        TRunRequest request = AllOnWithBackup();
        request.Backup = backup;
        RunFolder(request, disk + "/site", host);
        const std::string after = TTempFolder::ReadWhole(disk + "/site/a.htm");
        const bool copied = fs::exists(disk + "/site.bak/a.htm");
        const std::vector<std::string> temporary = TemporaryFiles(disk);
        ::umount(disk.c_str());

        ASSERT_EQ(host.Rows.size(), 1u);
        EXPECT_FALSE(host.Rows[0].Success);
        EXPECT_EQ(host.Rows[0].Failure, failure);
        EXPECT_TRUE(after == page);
        EXPECT_FALSE(copied);
        EXPECT_EQ(temporary, std::vector<std::string>());
    }
}

// Pages that may be written in a folder that takes no new file are written over in place, after
// their backup copy; a write that fails half-way puts the old content back.
TEST(FaultyRun, AFolderThatTakesNoNewFileHasItsPagesWrittenInPlace)
{
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk);
        TFaultRun r;
        r.Disk.NoNewFiles = true;
        r.Disk.Victim = "b.htm";
        r.Disk.Step = fullDisk ? TFaultyDisk::TStep::Write : TFaultyDisk::TStep::None;
        struct stat before
        {};
        ::stat(r.Folder.Path("site/a.htm").c_str(), &before);
        r.Run(r.Folder.Path("site"));

        struct stat after
        {};
        ::stat(r.Folder.Path("site/a.htm").c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino); // the same file, not a new one under its name
        EXPECT_EQ(r.RowOf("a.htm")->Note, TFileNote::ReplacedInPlace);
        EXPECT_TRUE(r.RowOf("a.htm")->Success);
        EXPECT_TRUE(r.Folder.Read("site/a.htm") == Optimized(r.Originals["a.htm"]));
        EXPECT_TRUE(r.Folder.Read("site.bak/a.htm") == r.Originals["a.htm"]);
        const std::string b = r.Folder.Read("site/b.htm");
        EXPECT_EQ(r.RowOf("b.htm")->Success, !fullDisk);
        EXPECT_TRUE(b == (fullDisk ? r.Originals["b.htm"] : Optimized(r.Originals["b.htm"])));
        if (fullDisk) {
            EXPECT_EQ(r.RowOf("b.htm")->Failure,
                      (TFileFailure{TStage::Write, TFileError::NoSpace, {}}));
        }
        EXPECT_EQ(TemporaryFiles(r.Folder.Path()), std::vector<std::string>());
    }
}

// This system has no share modes: a file held open for writing elsewhere is read and replaced.
// The holder keeps the old file; what it writes afterwards never reaches the new one.
TEST(FaultyRun, AFileHeldOpenElsewhereIsReplacedWhole)
{
    TFaultRun r;
    const int holder = ::open(r.Folder.Path("site/a.htm").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(holder, 0);
    r.Run(r.Folder.Path("site"));
    EXPECT_EQ(::write(holder, "late", 4), 4);
    ::close(holder);

    EXPECT_TRUE(r.RowOf("a.htm")->Success);
    EXPECT_TRUE(r.Folder.Read("site/a.htm") == Optimized(r.Originals["a.htm"]));
}

// A backup folder that cannot be made (here its name is too long for the system): no file is
// replaced without its copy, and each row says why.
TEST(FaultyRun, ABackupFolderThatCannotBeMadeLeavesTheFilesUntouched)
{
    TTempFolder folder;
    const std::string base = folder.Path(std::string(NAME_MAX - 2, 's')); // + ".bak" is too long
    const std::string page = Page(5000, 'x');
    folder.Write(fs::path(base).filename().string() + "/a.htm", page);
    TRecordingObserver host;
    RunFolder(AllOnWithBackup(), base, host);

    ASSERT_EQ(host.Rows.size(), 1u);
    EXPECT_FALSE(host.Rows[0].Success);
    EXPECT_EQ(host.Rows[0].Failure.Stage, TStage::Backup);
    EXPECT_TRUE(TTempFolder::ReadWhole(base + "/a.htm") == page);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// A run killed at any moment: each file holds its original or its complete output. Temporary
// files may stay behind, under names of their own.
TEST(FaultyRun, KilledAtAnyMomentLeavesNoHalfWrittenFile)
{
    TTempFolder folder;
    std::map<std::string, std::string> originals;
    for (int i = 0; i < 120; ++i) {
        const std::string name = "p" + std::to_string(i) + ".htm";
        originals[name] =
            Page(60000 + static_cast<std::size_t>(i) * 97, static_cast<char>('a' + i % 26));
        folder.Write("site/" + name, originals[name]);
    }
    int replacedInAll = 0;
    int temporaryInAll = 0;
    for (const int delayMs : {5, 40, 120, 300}) {
        SCOPED_TRACE(delayMs);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TRecordingObserver host;
            RunFolder(test::AllOn(), folder.Path("site"), host);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        for (const auto& [name, original] : originals) {
            const std::string now = folder.Read("site/" + name);
            const bool replaced = now == Optimized(original);
            EXPECT_TRUE(now == original || replaced) << name << " holds " << now.size() << " bytes";
            replacedInAll += replaced ? 1 : 0;
            // the next round starts from the originals again
            folder.Write("site/" + name, original);
        }
        for (const std::string& temporary : TemporaryFiles(folder.Path("site"))) {
            EXPECT_FALSE(originals.contains(fs::path(temporary).filename().string()));
            fs::remove(temporary);
            ++temporaryInAll;
        }
    }
    RecordProperty("FilesReplacedBeforeTheKill", replacedInAll);
    RecordProperty("TemporaryFilesLeft", temporaryInAll);
}

} // namespace
} // namespace brv::batch
