// Run control: the request's check, the order of the events, the totals and the stop request.

#include "batch/Run.h"

#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::Optimized;
using test::SamplePage;
using test::TDiskRun;
using test::TFakeFiles;
using test::TFakeRun;

namespace fs = std::filesystem;

// Stands in for the optimizer so that exactly one chosen page fails. A page beginning with "boom"
// throws length_error, and every other page goes through OptimizePage as usual.
std::string FailOnBoom(std::string_view page, const engine::TSwitches& options)
{
    if (page.starts_with("boom")) {
        throw std::length_error("too long");
    }
    return OptimizePage(page, options);
}

TEST(RunOptimize, StopBetweenFilesFinishesTheFileInHand)
{
    TDiskRun r;
    for (int i = 0; i < 10; ++i) {
        r.Write("f" + std::to_string(i) + ".htm", SamplePage);
    }
    // The stop is requested from the third file's done event. The file in hand (f2) is finished
    // and written, while f3 onward keep their content and get no row.
    r.Observer.OnFileDone = [&r](int) {
        if (r.Observer.Rows.size() == 3) {
            r.Stop.RequestStop();
        }
    };
    const TRunEnd end = r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Observer.Rows.size(), 3u);
    EXPECT_EQ(r.Folder.Read("site/f2.htm"), Optimized(SamplePage));
    EXPECT_EQ(r.Folder.Read("site/f3.htm"), SamplePage);
    // Listed counts all ten files the walk found. Done and Summary.Count count only the three
    // files processed before the stop.
    EXPECT_TRUE(end.Stopped);
    EXPECT_EQ(end.Listed, 10);
    EXPECT_EQ(end.Done, 3);
    EXPECT_EQ(end.Summary.Count, 3);
    EXPECT_EQ(r.Observer.Events.back(), "finished");
}

// The events of a folder run come in one order whatever the number of jobs: the walk, each file
// started and done in list order, then the end with the totals of every kind of row.
TEST(RunOptimize, EventsComeInListOrderAndTheEndCarriesTheTotals)
{
    const std::string standards = "<!DOCTYPE html>\n<p>a  b</p>\n"; // loses its DOCTYPE: quirks
    // With one job or four, the events and totals must be the same, which checks that parallel
    // work is still reported in list order.
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE(jobs);
        TDiskRun r;
        r.Request.Jobs = jobs;
        r.Request.Verify = true;
        r.Optimizer = FailOnBoom;
        r.Write("a.htm", SamplePage);
        r.Write("b.htm", "boom\n");
        r.Write("c.htm", "");
        r.Write("d.htm", standards);
        const TRunEnd end = r.StartFolderRun("*.htm", false);

        // One walk reports four files. Then each file gets a start and a done event in list order,
        // whatever happened to it: a is compressed, b fails in the optimizer, c is empty and d is
        // left by the document check.
        const std::vector<std::string> expected = {
            "started",
            "scan 0",
            "scanned 4",
            "file 0/4",
            "done 0",
            "file 1/4",
            "done 1",
            "file 2/4",
            "done 2",
            "file 3/4",
            "done 3",
            "finished",
        };
        EXPECT_EQ(r.Observer.Events, expected);
        const std::int64_t before = static_cast<std::int64_t>(SamplePage.size());
        const std::int64_t after = static_cast<std::int64_t>(Optimized(SamplePage).size());
        // Count is 2: a, plus the empty c, which adds no bytes. So the sizes are a's alone. The
        // two ones are the page d that was left and the file b that failed.
        EXPECT_EQ(end.Summary, (TSummary{2, before, after, 1, 1}));
        EXPECT_EQ(end.Listed, 4);
        EXPECT_EQ(end.Done, 4);
        EXPECT_FALSE(end.Stopped);
        // No backup was asked for, so the end names no backup folder.
        EXPECT_EQ(end.BackupFolder, "");
        ASSERT_TRUE(r.Observer.End.has_value());
        EXPECT_EQ(r.Observer.End->Summary, end.Summary);
    }
}

// A file run lists its one file without a walk.
TEST(RunOptimize, AFileRunHasNoWalk)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.Add("/site/b.htm", "<p>  y </p>\n");
    const TRunEnd end = r.RunFile("/site/a.htm");
    EXPECT_EQ(r.Observer.Events,
              (std::vector<std::string>{"started", "file 0/1", "done 0", "finished"}));
    EXPECT_EQ(end.Summary.Count, 1);
    // b.htm sits in the same folder, but a file run must not touch it.
    EXPECT_EQ(r.Files.ContentOf("/site/b.htm"), "<p>  y </p>\n");
}

TEST(CheckRequest, GivesTheFirstProblemWithItsFieldAndKind)
{
    using enum TProblemKind;
    struct TCheckCase
    {
        const char* Name;
        bool FileMode;
        const char* Path;
        const char* Mask;
        TRequestField Field;
        TProblemKind Kind;
        const char* Text;
    };
    // MaskBeforeFolder shows that in folder mode the mask is checked before the folder: both are
    // blank, and the mask is the one reported. A file request naming a folder gets NotFound, just
    // as a missing file does. Text echoes the raw input, blanks included.
    const TCheckCase cases[] = {
        {"BlankFile", true, "   ", "", TRequestField::File, Blank, "   "},
        {"FolderIsNoFile", true, "/site", "", TRequestField::File, NotFound, "/site"},
        {"MissingFile", true, "/site/b.htm", "", TRequestField::File, NotFound, "/site/b.htm"},
        {"MaskBeforeFolder", false, "", " ", TRequestField::Mask, Blank, " "},
        {"UnclosedSet",
         false,
         "/site",
         "*.htm;[a-z.htm",
         TRequestField::Mask,
         Invalid,
         "*.htm;[a-z.htm"},
        {"BlankFolder", false, "  ", "*.htm", TRequestField::Folder, Blank, "  "},
        {"MissingFolder", false, "/nowhere", "*.htm", TRequestField::Folder, NotFound, "/nowhere"},
    };
    TFakeFiles files;
    files.Add("/site/a.htm", "<p>  x </p>\n");
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunRequest request;
        request.OptimizeFile = c.FileMode;
        request.Path = c.Path;
        request.Masks = c.Mask;
        EXPECT_EQ(CheckRequest(request, files), (TRequestProblem{c.Field, c.Kind, c.Text}));
    }
    TRunRequest file;
    file.OptimizeFile = true;
    file.Path = "/site/a.htm";
    EXPECT_EQ(CheckRequest(file, files), std::nullopt);
    TRunRequest folder;
    // A trailing slash on the folder and a blank after ';' in the masks are both accepted.
    folder.Path = "/site/";
    folder.Masks = "*.htm; *.html";
    EXPECT_EQ(CheckRequest(folder, files), std::nullopt);
}

} // namespace
} // namespace brv::batch
