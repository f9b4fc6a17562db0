// File selection on real folders: masks, name order, the walk and its stop tests.

#include <filesystem>

#include <gtest/gtest.h>

#include "batch/Run.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::Optimized;
using test::SamplePage;
using test::TDeepFolder;
using test::TDiskRun;
using test::TFakeRun;
using test::TRecordingObserver;

namespace fs = std::filesystem;

TEST(BuildFileList, WalksFoldersInNameOrderAndMatchesOnlyFiles)
{
    TDiskRun r;
    for (const char* name :
         {"b.htm", "A.HTM", "c.html", "x.txt", "sub/d.htm", ".hidden/e.htm", "folder.htm/f.htm"}) {
        r.Write(name, SamplePage);
    }
    EXPECT_EQ(r.ListFiles(r.Site(), "*.htm", true),
              (std::vector<std::string>{
                  ".hidden/e.htm", "A.HTM", "b.htm", "folder.htm/f.htm", "sub/d.htm"}));
    EXPECT_EQ(r.Observer.Events.back(), "scanned 5");
    EXPECT_EQ(r.ListFiles(r.Site(), "*.htm", false), (std::vector<std::string>{"A.HTM", "b.htm"}));
    // with or without a final '/', one '/' between the folder and the name
    EXPECT_EQ(r.ListFiles(r.Site() + "/", "*.htm", false),
              (std::vector<std::string>{"A.HTM", "b.htm"}));
}

TEST(BuildFileList, FolderOfOnlySubFoldersWithoutTheWalkIsEmpty)
{
    TDiskRun r;
    r.Write("sub/a.htm", SamplePage);
    EXPECT_TRUE(r.ListFiles(r.Site(), "*.htm", false).empty());
}

TEST(BuildFileList, FileModeTakesTheFileWhateverTheMask)
{
    TDiskRun r;
    r.Write("a.txt", SamplePage);
    r.Request.OptimizeFile = true;
    r.Request.Path = r.Site("a.txt");
    r.Request.Masks = "*.htm";
    r.NewRun().BuildFileList();
    EXPECT_EQ(r.Run->FileList(), std::vector<std::string>{r.Site("a.txt")});
    EXPECT_EQ(r.Observer.Scans, 0);
}

TEST(BuildFileList, ALinkBackUpTheTreeIsNotEnteredAgain)
{
    TDiskRun r;
    r.Write("a.htm", SamplePage);
    r.Write("sub/b.htm", SamplePage);
    r.Folder.Write("elsewhere/c.htm", SamplePage);
    fs::create_directory_symlink("..", r.Site("sub/up"));
    fs::create_directory_symlink(r.Folder.Path("elsewhere"), r.Site("sub/other"));
    // "up" leads to the folder above "site", which is walked once; "site" itself is not
    // entered again, so the walk ends
    const std::vector<std::string> files = r.ListFiles(r.Site(), "*.htm", true);
    EXPECT_EQ(std::count(files.begin(), files.end(), "sub/other/c.htm"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "a.htm"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "sub/b.htm"), 1);
    EXPECT_LT(files.size(), 6u);
}

TEST(RunOptimize, StopDuringADeepScanEndsEveryLevelAndProcessesNothing)
{
    TDiskRun r;
    r.Write("a/b/c/d/1.htm", SamplePage);
    r.Write("a/b/c/d/2.htm", SamplePage);
    r.Write("z.htm", SamplePage);
    // the request comes as the walk enters a/b/c/d, and is taken after its first entry
    r.Observer.OnScan = [&r](const std::string& folder) {
        if (folder.ends_with("/d/")) {
            r.Stop.RequestStop();
        }
    };
    const TRunEnd end = r.StartFolderRun("*.htm", true);
    EXPECT_EQ(r.Run->FileList(), std::vector<std::string>{r.Site("a/b/c/d/1.htm")});
    EXPECT_TRUE(r.Observer.Rows.empty());
    EXPECT_EQ(r.Folder.Read("site/a/b/c/d/1.htm"), SamplePage);
    EXPECT_TRUE(end.Stopped);
    EXPECT_EQ(end.Done, 0);
    EXPECT_EQ(end.Summary.Count, 0);
    // the walk reports each of the five levels as it enters it, and no further folder
    EXPECT_EQ(
        r.Observer.Events,
        (std::vector<std::string>{
            "started", "scan 0", "scan 0", "scan 0", "scan 0", "scan 0", "scanned 1", "finished"}));
}

// A folder that cannot be listed, for want of permission or because its path passes the
// system's limit, gets a failed row with its path where its pages would have been; the walk goes
// on past it.
TEST(BuildFileList, AFolderThatCannotBeListedGetsAFailedRow)
{
    TFakeRun fake;
    fake.Files.Add("/site/a.htm", SamplePage);
    fake.Files.Add("/site/locked/b.htm", SamplePage);
    fake.Files.Add("/site/z.htm", SamplePage);
    fake.Files.FailLists.insert("/site/locked");
    fake.FolderRun();

    TDiskRun disk;
    disk.Write("a.htm", SamplePage);
    const TDeepFolder deep(disk.Site(), SamplePage);
    disk.StartFolderRun("*.htm", true);

    const std::pair<TRecordingObserver*, TFileError> cases[] = {
        {&fake.Observer, TFileError::AccessDenied},
        {&disk.Observer, TFileError::NameTooLong},
    };
    for (const auto& [host, error] : cases) {
        SCOPED_TRACE(static_cast<int>(error));
        ASSERT_GE(host->Rows.size(), 2u);
        int failed = 0;
        for (const TFileItem& row : host->Rows) {
            EXPECT_EQ(row.Success, row.FileName != "locked" && !row.FileName.starts_with("ddd"));
            if (!row.Success) {
                ++failed;
                EXPECT_EQ(row.Failure, (TFileFailure{TStage::List, error, {}}));
            }
        }
        EXPECT_EQ(failed, 1);
    }
    EXPECT_EQ(fake.Observer.Rows.size(), 3u);
}

} // namespace
} // namespace brv::batch
