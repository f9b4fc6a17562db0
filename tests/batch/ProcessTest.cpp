// Per-file compression and backups: real folders for the main paths, the fake file system
// for the faults.

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "batch/Manifest.h"
#include "batch/Run.h"
#include "batch/Sha256.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::Optimized;
using test::SamplePage;
using test::TDiskRun;
using test::TFakeFiles;
using test::TFakeRun;

namespace fs = std::filesystem;

TEST(ProcessFile, CrLfInputGivesTheSameTextAsLf)
{
    TDiskRun r;
    std::string crlf;
    for (char c : SamplePage) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    r.Write("crlf.htm", crlf);
    r.Write("mixed.htm", "<p>a</p>\r<p>b</p>\r\n<p>c</p>"); // lone CR, CR LF, no final break
    const TFileItem row = r.ProcessFile("crlf.htm");
    r.ProcessFile("mixed.htm");
    EXPECT_EQ(r.Folder.Read("site/crlf.htm"), Optimized(SamplePage));
    EXPECT_EQ(r.Folder.Read("site/mixed.htm"), Optimized("<p>a</p>\n<p>b</p>\n<p>c</p>\n"));
    EXPECT_EQ(row.OldSize, static_cast<std::int64_t>(crlf.size()));
    EXPECT_EQ(row.NewSize, static_cast<std::int64_t>(Optimized(SamplePage).size()));
    EXPECT_EQ(row.FileName, "crlf.htm");
    EXPECT_EQ(row.FilePath, r.Site());
}

TEST(ProcessFile, AnEmptyFileStaysEmptyAndShowsHundredPercent)
{
    TDiskRun r;
    r.Write("empty.htm", "");
    const TFileItem row = r.ProcessFile("empty.htm");
    EXPECT_TRUE(row.Success);
    EXPECT_EQ(row.OldSize, 0);
    EXPECT_EQ(row.NewSize, 0);
    EXPECT_EQ(FormatPercent(row.Ratio), "100%");
    EXPECT_EQ(r.Folder.Read("site/empty.htm"), "");
}

TEST(ProcessFile, AReadOnlyFileIsBackedUpKeepsItsContentAndFails)
{
    TDiskRun r;
    r.Write("a.htm", SamplePage);
    ::chmod(r.Site("a.htm").c_str(), 0444);
    r.Request.Backup = true;
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Observer.Rows.size(), 1u);
    EXPECT_FALSE(r.Observer.Rows[0].Success);
    EXPECT_EQ(r.Observer.Rows[0].Failure, (TFileFailure{TStage::Write, TFileError::ReadOnly, {}}));
    EXPECT_EQ(r.Folder.Read("site/a.htm"), SamplePage);
    EXPECT_EQ(r.Folder.Read("site.bak/a.htm"), SamplePage);
}

TEST(ProcessFile, AFileWithNulBytesIsLeftUntouched)
{
    TDiskRun r;
    const std::string utf16("<\0p\0>\0 \0 \0x\0<\0/\0p\0>\0", 20);
    r.Write("utf16.htm", utf16);
    r.Write("fine.htm", SamplePage);
    r.Request.Backup = true;
    const TRunEnd end = r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Observer.Rows.size(), 2u);
    EXPECT_TRUE(r.Observer.Rows[0].Success); // fine.htm comes first by name
    EXPECT_FALSE(r.Observer.Rows[1].Success);
    EXPECT_EQ(r.Observer.Rows[1].Failure, (TFileFailure{TStage::Content, TFileError::None, {}}));
    EXPECT_EQ(r.Folder.Read("site/utf16.htm"), utf16);
    EXPECT_FALSE(fs::exists(r.Folder.Path("site.bak/utf16.htm")));
    EXPECT_EQ(end.Summary.Count, 1);
    EXPECT_EQ(end.Summary.Failed, 1);
}

std::string FailOnBoom(std::string_view page, const engine::TSwitches& options)
{
    if (page.starts_with("boom")) {
        throw std::length_error("too long");
    }
    return OptimizePage(page, options);
}

TEST(ProcessFile, AnEngineFailureFailsOnlyThatFile)
{
    TDiskRun r;
    r.Write("a.htm", "boom\n");
    r.Write("b.htm", SamplePage);
    r.Optimizer = FailOnBoom;
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Observer.Rows.size(), 2u);
    EXPECT_EQ(r.Observer.Rows[0].Failure,
              (TFileFailure{TStage::Optimize, TFileError::None, "too long"}));
    EXPECT_EQ(r.Folder.Read("site/a.htm"), "boom\n");
    EXPECT_EQ(r.Folder.Read("site/b.htm"), Optimized(SamplePage));
}

// Another program's edit between our read and our rename: the page keeps the edit, the row
// fails, and no temporary file is left. Both edits change what a stamp holds whatever the clock.
std::string GEditedPage;
std::string GEditKind;

std::string EditWhileInHand(std::string_view page, const engine::TSwitches& options)
{
    if (GEditKind == "grown") {
        std::ofstream(GEditedPage, std::ios::binary | std::ios::app) << "<p>added</p>\n";
    } else { // the same size under a new file, as an editor saving by rename does
        const std::string old = test::TTempFolder::ReadWhole(GEditedPage);
        std::ofstream(GEditedPage + ".new", std::ios::binary) << std::string(old.size(), 'e');
        fs::rename(GEditedPage + ".new", GEditedPage);
    }
    return OptimizePage(page, options);
}

TEST(ProcessFile, AnEditMadeWhileThePageIsInHandIsKept)
{
    for (const char* kind : {"grown", "renamed over"}) {
        SCOPED_TRACE(kind);
        TDiskRun r;
        r.Write("a.htm", SamplePage);
        GEditedPage = r.Site("a.htm");
        GEditKind = kind;
        const std::string before = SamplePage;
        r.Optimizer = EditWhileInHand;
        r.StartFolderRun("*.htm", false);
        const std::string now = r.Folder.Read("site/a.htm");
        ASSERT_EQ(r.Observer.Rows.size(), 1u);
        EXPECT_FALSE(r.Observer.Rows[0].Success);
        EXPECT_EQ(r.Observer.Rows[0].Failure,
                  (TFileFailure{TStage::Write, TFileError::Changed, {}}));
        EXPECT_NE(now, before);
        EXPECT_NE(now, Optimized(before));
        EXPECT_EQ(std::distance(fs::directory_iterator(r.Site()), fs::directory_iterator()), 1);
    }
}

// ---- Backups

// With the document check on, a page whose compression would change what a browser shows is
// left byte for byte as it was and not backed up; its row is skipped with the reason, the run
// goes on, and the rows and totals are the same with one worker or two.
TEST(ProcessFile, APageThatFailsTheDocumentCheckIsLeftAsItWas)
{
    const std::string standards = "<!DOCTYPE html>\n<p>a  b</p>\n"; // loses its DOCTYPE: quirks
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        TDiskRun r;
        r.Request.Verify = true;
        r.Request.Backup = true;
        r.Request.Jobs = jobs;
        r.Write("a.htm", SamplePage);
        r.Write("b.htm", standards);
        r.Write("c.htm", SamplePage);
        const TRunEnd end = r.StartFolderRun("*.htm", false);

        EXPECT_EQ(r.Folder.Read("site/b.htm"), standards);
        EXPECT_EQ(r.Folder.Read("site/a.htm"), Optimized(SamplePage));
        EXPECT_EQ(r.Folder.Read("site/c.htm"), Optimized(SamplePage));
        EXPECT_TRUE(fs::exists(r.Folder.Path("site.bak/a.htm")));
        EXPECT_FALSE(fs::exists(r.Folder.Path("site.bak/b.htm")));
        ASSERT_EQ(r.Observer.Rows.size(), 3u);
        const TFileItem& b = r.Observer.Rows[1];
        EXPECT_TRUE(b.Skipped);
        EXPECT_FALSE(b.Success);
        EXPECT_EQ(b.OldSize, static_cast<std::int64_t>(standards.size()));
        EXPECT_EQ(b.NewSize, b.OldSize);
        EXPECT_EQ(b.Failure, TFileFailure{});
        EXPECT_EQ(b.Left, TLeftReason::Check);
        EXPECT_EQ(b.Difference.Kind, verify::TDifferenceKind::Mode);
        EXPECT_EQ(b.Difference.Before, "standards");
        EXPECT_EQ(b.Difference.After, "quirks");
        EXPECT_EQ(end.Summary.Count, 2);
        EXPECT_EQ(end.Summary.Skipped, 1);
        EXPECT_EQ(end.Summary.Failed, 0);
    }
}

TEST(NextBackupFolder, NextFreeSuffixWhereFilesAndFoldersCountAsTaken)
{
    TDiskRun r;
    r.Write("a.htm", SamplePage);
    TRunRequest request;
    request.Path = r.Site() + "/";
    EXPECT_EQ(NextBackupFolder(request, DiskFileSystem()), r.Site() + ".bak");
    fs::create_directory(r.Site() + ".bak");
    EXPECT_EQ(NextBackupFolder(request, DiskFileSystem()), r.Site() + ".bak1");
    r.Folder.Write("site.bak1", "a file of that name");
    EXPECT_EQ(NextBackupFolder(request, DiskFileSystem()), r.Site() + ".bak2");
    // a single-file run takes the name from the file's folder
    request.OptimizeFile = true;
    request.Path = r.Site("a.htm");
    EXPECT_EQ(NextBackupFolder(request, DiskFileSystem()), r.Site() + ".bak2");
}

TEST(NextBackupFolder, IsNeverARelativeNameAtTheRootOrForDot)
{
    TFakeFiles files;
    const struct
    {
        bool FileMode;
        const char* Path;
        std::string Expected;
    } cases[] = {
        {false, "/", "/.bak"},
        {true, "/a.htm", "/.bak"},
        {false, ".", fs::current_path().string() + ".bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        TRunRequest request;
        request.OptimizeFile = c.FileMode;
        request.Path = c.Path;
        EXPECT_EQ(NextBackupFolder(request, files), c.Expected);
    }
}

TEST(BackupFile, RunsWithBackupsKeepEachCopyAtItsPlace)
{
    TDiskRun r;
    r.Request.Backup = true;
    r.Write("a.htm", SamplePage);
    r.Write("img/sub/b.htm", SamplePage);
    r.StartFolderRun("*.htm", true);
    EXPECT_EQ(r.Folder.Read("site.bak/a.htm"), SamplePage);
    EXPECT_EQ(r.Folder.Read("site.bak/img/sub/b.htm"), SamplePage);
    // the next run finds its own folder; it copies only what it replaces
    r.Write("img/sub/b.htm", SamplePage);
    r.StartFolderRun("*.htm", true);
    EXPECT_EQ(r.Folder.Read("site.bak1/img/sub/b.htm"), SamplePage);
    EXPECT_FALSE(fs::exists(r.Site() + ".bak1/a.htm"));

    // a single-file run names its backup folder after the file's own folder
    r.Write("img/sub/b.htm", SamplePage);
    r.RunFile(r.Site("img/sub/b.htm"));
    EXPECT_TRUE(fs::exists(r.Site("img/sub.bak/b.htm")));
}

// A second run over the same folder starts while the first lists its files, before the first
// has copied anything: each run keeps its own folder holding exactly what it replaced.
TEST(BackupFile, TwoRunsAtOnceEachKeepAWholeBackup)
{
    TDiskRun first;
    first.Request.Backup = true;
    const std::string a = SamplePage;
    const std::string b = "<p>  b  </p>\n" + SamplePage;
    first.Write("a.htm", a);
    first.Write("b.htm", b);
    TDiskRun second;
    second.Request = first.Request;
    first.Observer.OnScan = [&](const std::string&) {
        if (second.Observer.Rows.empty()) {
            second.RunFolder(first.Site(), "*.htm", false);
        }
    };
    first.StartFolderRun("*.htm", false);

    // the first run then finds the pages compressed already: it replaces nothing, so its
    // folder goes
    ASSERT_EQ(second.Observer.Rows.size(), 2u);
    EXPECT_EQ(first.Folder.Read("site.bak1/a.htm"), a);
    EXPECT_EQ(first.Folder.Read("site.bak1/b.htm"), b);
    EXPECT_FALSE(fs::exists(first.Site() + ".bak"));
}

std::int64_t ModifiedNs(const std::string& path)
{
    struct stat st
    {};
    ::stat(path.c_str(), &st);
    return std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
}

// A page the reductions leave as it is keeps its file (its modification time too) and gets no
// copy, though its row shows its sizes; the manifest lists exactly the pages that were replaced,
// with what they held before (CR LF breaks as they were) and hold now.
TEST(BackupFile, OnlyReplacedPagesAreCopiedAndListed)
{
    TDiskRun r;
    r.Request.Backup = true;
    r.Write("a.htm", SamplePage);
    r.Write("crlf.htm", "<p>  a  </p>\r\n");
    r.Write("done.htm", Optimized(SamplePage)); // no last line break, as the engine writes it
    const std::string done = r.Site("done.htm");
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, done.c_str(), old, 0), 0);
    const std::int64_t before = ModifiedNs(done);
    r.StartFolderRun("*.htm", false);

    ASSERT_EQ(r.Observer.Rows.size(), 3u);
    EXPECT_TRUE(r.Observer.Rows[2].Success);
    EXPECT_EQ(r.Observer.Rows[2].OldSize, r.Observer.Rows[2].NewSize);
    EXPECT_EQ(ModifiedNs(done), before);
    EXPECT_FALSE(fs::exists(r.Site() + ".bak/done.htm"));

    const std::optional<TManifest> manifest =
        ParseManifest(r.Folder.Read("site.bak/" + std::string(ManifestName)));
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->Run.Folder, r.Site());
    ASSERT_EQ(manifest->Files.size(), 2u);
    EXPECT_EQ(manifest->Files[0].Path, "a.htm");
    EXPECT_EQ(manifest->Files[0].Sha256Before, Sha256Hex(SamplePage));
    EXPECT_EQ(manifest->Files[0].Sha256After, Sha256Hex(r.Folder.Read("site/a.htm")));
    EXPECT_EQ(manifest->Files[1].Path, "crlf.htm");
    EXPECT_EQ(manifest->Files[1].Sha256Before, Sha256Hex(r.Folder.Read("site.bak/crlf.htm")));
}

// A run that rewrites nothing leaves no backup folder behind.
TEST(BackupFile, NothingReplacedNoBackupFolder)
{
    TDiskRun r;
    r.Request.Backup = true;
    r.Write("a.htm", Optimized(SamplePage));
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Observer.Rows.size(), 1u);
    EXPECT_TRUE(r.Observer.Rows[0].Success);
    EXPECT_FALSE(fs::exists(r.Site() + ".bak"));
}

// A dry run (the window's preview) writes nothing: every file and folder stays byte for byte
// and no backup folder is made, while the rows say what each file would become.
TEST(BackupFile, DryRunWritesNothing)
{
    TDiskRun r;
    r.Request.Backup = true;
    r.Write("a.htm", SamplePage);
    r.Write("sub/b.htm", "<p>  b  </p>\r\n");
    const auto snapshot = [&] {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(r.Folder.Path())) {
            const std::string path = entry.path().string();
            entries[path] = entry.is_regular_file() ? r.Folder.ReadWhole(path) : "<folder>";
            entries[path] += std::to_string(ModifiedNs(path));
        }
        return entries;
    };
    const auto before = snapshot();
    r.Request.DryRun = true;
    r.StartFolderRun("*.htm", true);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(r.Observer.Rows.size(), 2u);
    EXPECT_EQ(r.Observer.Rows[0].NewSize, static_cast<std::int64_t>(Optimized(SamplePage).size()));
    EXPECT_LT(r.Observer.Rows[1].NewSize, r.Observer.Rows[1].OldSize);
}

TEST(BackupFile, NoBackupFolderWhenBackupsAreOff)
{
    TDiskRun r;
    r.Write("a.htm", SamplePage);
    r.StartFolderRun("*.htm", false);
    EXPECT_FALSE(fs::exists(r.Site() + ".bak"));
    EXPECT_EQ(r.Folder.Read("site/a.htm"), Optimized(SamplePage));
}

// ---- Faults through the fake file system

TEST(ProcessFile, ARefusedWriteKeepsContentAndBackup)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.Add("/site/b.htm", "<p>  y </p>\n");
    r.Files.FailWrites["/site/a.htm"] = TFileError::NoSpace;
    r.Request.Backup = true;
    r.FolderRun();
    ASSERT_EQ(r.Observer.Rows.size(), 2u);
    EXPECT_FALSE(r.Observer.Rows[0].Success);
    EXPECT_EQ(r.Observer.Rows[0].Failure, (TFileFailure{TStage::Write, TFileError::NoSpace, {}}));
    EXPECT_EQ(r.Files.ContentOf("/site/a.htm"), "<p>  x </p>\n");
    EXPECT_EQ(r.Files.ContentOf("/site.bak/a.htm"), "<p>  x </p>\n");
    EXPECT_TRUE(r.Observer.Rows[1].Success);
}

TEST(ProcessFile, AFailedReadMakesNoBackupAndWritesNothing)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.FailReads.insert("/site/a.htm");
    r.Request.Backup = true;
    r.FolderRun();
    ASSERT_EQ(r.Observer.Rows.size(), 1u);
    EXPECT_EQ(r.Observer.Rows[0].Failure,
              (TFileFailure{TStage::Read, TFileError::AccessDenied, {}}));
    EXPECT_EQ(r.Files.ContentOf("/site.bak/a.htm"), "<missing>");
    EXPECT_EQ(r.Files.ContentOf("/site/a.htm"), "<p>  x </p>\n");
}

TEST(ProcessFile, AFileTooBigForMemoryFailsAloneAndTheRunGoesOn)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.Add("/site/b.htm", "<p>  y </p>\n");
    r.Files.ExhaustMemoryOn.insert("/site/a.htm");
    r.FolderRun();
    ASSERT_EQ(r.Observer.Rows.size(), 2u);
    EXPECT_FALSE(r.Observer.Rows[0].Success);
    EXPECT_EQ(r.Observer.Rows[0].Failure.Stage, TStage::Other);
    EXPECT_NE(r.Observer.Rows[0].Failure.Detail.find("bad_alloc"), std::string::npos);
    EXPECT_TRUE(r.Observer.Rows[1].Success);
}

// The user asked for the original to be kept: without its copy it is not replaced.
TEST(ProcessFile, AFailedBackupCopyLeavesTheFileUntouched)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.FailCopies = true;
    r.Request.Backup = true;
    r.FolderRun();
    ASSERT_EQ(r.Observer.Rows.size(), 1u);
    EXPECT_FALSE(r.Observer.Rows[0].Success);
    EXPECT_EQ(r.Observer.Rows[0].Failure, (TFileFailure{TStage::Backup, TFileError::NoSpace, {}}));
    EXPECT_EQ(r.Files.ContentOf("/site/a.htm"), "<p>  x </p>\n");
}

TEST(ProcessFile, AFileThatVanishedBeforeItsTurnFails)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "x");
    r.Files.Add("/site/b.htm", "y");
    r.Observer.OnFileDone = [&r](int) { r.Files.Files.erase("/site/b.htm"); };
    r.FolderRun();
    ASSERT_EQ(r.Observer.Rows.size(), 2u);
    EXPECT_EQ(r.Observer.Rows[1].Failure, (TFileFailure{TStage::Read, TFileError::NotFound, {}}));
    EXPECT_EQ(r.Observer.Rows[1].OldSize, -1);
    EXPECT_EQ(r.Files.ContentOf("/site/b.htm"), "<missing>"); // not created again
}

} // namespace
} // namespace brv::batch
