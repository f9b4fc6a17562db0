// Several workers compress the files of a run at once; what the user sees and gets must be what
// one worker gives: the same files, the same rows in list order, the same summary.

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "batch/Manifest.h"
#include "cli/Cli.h"
#include "tests/batch/BatchTestSupport.h"
#include "tests/cli/CliTestSupport.h"

namespace brv::cli {
namespace {

using batch::test::TTempFolder;
namespace fs = std::filesystem;

// Every file below folder with its content, by path relative to folder.
std::map<std::string, std::string> Tree(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] =
                TTempFolder::ReadWhole(entry.path().string());
        }
    }
    return files;
}

// The backup folder with its manifest's file lines in path order: workers list their files as
// they finish copying them, and the run's line holds its start time.
std::map<std::string, std::string> BackupTree(const std::string& folder)
{
    std::map<std::string, std::string> files = Tree(folder);
    const auto manifest = files.find(std::string(batch::ManifestName));
    if (manifest != files.end()) {
        std::optional<batch::TManifest> read = batch::ParseManifest(manifest->second);
        EXPECT_TRUE(read.has_value());
        std::vector<batch::TManifestEntry> entries = read ? read->Files : decltype(read->Files){};
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.Path < b.Path;
        });
        manifest->second.clear();
        for (const batch::TManifestEntry& entry : entries) {
            manifest->second += batch::ManifestEntryLine(entry);
        }
    }
    return files;
}

class CliJobsTest : public test::TCliFixture
{
protected:
    void SetUp() override
    {
        TCliFixture::SetUp();
        for (const auto& entry : fs::directory_iterator(fs::path(BRV_TEST_DATA) / "pages")) {
            Pages.push_back(entry.path().string());
        }
        std::sort(Pages.begin(), Pages.end());
        ASSERT_FALSE(Pages.empty());
    }

    // The test pages under "site", some pages in a sub-folder, and two files that fail: one
    // read-only, one holding NUL bytes.
    void MakeSite()
    {
        std::error_code ec;
        fs::remove_all(Site(), ec);
        fs::remove_all(Site() + ".bak", ec);
        for (std::size_t i = 0; i < Pages.size(); ++i) {
            const std::string below =
                (i % 3 == 0 ? "site/sub/" : "site/") + fs::path(Pages[i]).filename().string();
            Work.Write(below, TTempFolder::ReadWhole(Pages[i]));
        }
        ::chmod(Work.Write("site/locked.html", "<p>  kept  </p>\n").c_str(), 0444);
        Work.Write("site/nul.html", std::string("<p>\0</p>\n", 9));
    }

    std::string Site() const { return Work.Path("site"); }

    int Run(std::vector<std::string> arguments)
    {
        // Without the document check every page is rewritten and backed up; the check's rows
        // under workers have their own test.
        arguments.insert(arguments.begin(), {Site(), "-y", "-s", "-b", "--no-verify"});
        return TCliFixture::Run(arguments);
    }

    std::vector<std::string> Pages;
};

TEST_F(CliJobsTest, TwoWorkersGiveTheFilesRowsAndSummaryOfOne)
{
    MakeSite();
    const int oneExit = Run({"-j1"});
    const std::string oneRows = Out.str();
    const auto oneFiles = Tree(Site());
    const auto oneBackup = BackupTree(Site() + ".bak");

    MakeSite();
    const int twoExit = Run({"-j", "2"});
    EXPECT_EQ(twoExit, oneExit);
    EXPECT_EQ(Out.str(), oneRows);
    EXPECT_EQ(Tree(Site()), oneFiles);
    EXPECT_EQ(BackupTree(Site() + ".bak"), oneBackup);
    EXPECT_FALSE(fs::exists(Site() + ".bak1")) << "one backup folder per run";

    EXPECT_EQ(oneExit, ExitFailedFiles); // the two files that fail
    EXPECT_EQ(oneFiles.at("locked.html"), "<p>  kept  </p>\n");
    const std::string first = fs::path(Pages[0]).filename().string();
    EXPECT_EQ(oneBackup.at("sub/" + first), TTempFolder::ReadWhole(Pages[0]));
    EXPECT_NE(oneFiles.at("sub/" + first), oneBackup.at("sub/" + first));
}

// A file reached twice (a link beside its target, a hard link) is compressed once, by its first
// entry, and the later entries are listed as skipped; rows and files are those of one worker.
TEST_F(CliJobsTest, AFileReachedTwiceIsCompressedOnceWhateverTheWorkers)
{
    const auto makeSite = [&] {
        MakeSite();
        const std::string first = Work.Write("site/twice.html", "<p>  a   b  </p>\n");
        fs::create_symlink(first, Site() + "/zz-link.html");
        fs::create_hard_link(first, Site() + "/zz-hard.html");
        return TTempFolder::ReadWhole(first);
    };
    const std::string page = makeSite();
    Run({"-j1"});
    const std::string oneRows = Out.str();
    const auto oneFiles = Tree(Site());
    for (const char* jobs : {"-j2", "-j4"}) {
        SCOPED_TRACE(jobs);
        makeSite();
        Run({jobs});
        EXPECT_EQ(Out.str(), oneRows);
        EXPECT_EQ(Tree(Site()), oneFiles);
    }
    EXPECT_LT(oneFiles.at("twice.html").size(), page.size()); // compressed by its first entry
    std::size_t skipped = 0;
    for (std::size_t at = oneRows.find("left as it was: the same file as"); at != std::string::npos;
         at = oneRows.find("left as it was: the same file as", at + 1)) {
        ++skipped;
    }
    EXPECT_EQ(skipped, 2u);
    // the page backed up once, as it was
    EXPECT_EQ(Tree(Site() + ".bak").count("zz-hard.html"), 0u);
}

TEST_F(CliJobsTest, WorkerCountMustBeAPositiveNumber)
{
    MakeSite();
    const auto before = Tree(Site());
    for (const std::vector<std::string>& jobs :
         {std::vector<std::string>{"-j0"}, {"-jx"}, {"-j", "-1"}}) {
        SCOPED_TRACE(jobs.back());
        EXPECT_EQ(Run(jobs), ExitUsage);
        EXPECT_NE(Err.str().find("-j"), std::string::npos);
    }
    EXPECT_EQ(Tree(Site()), before);
}

// A run stopped while workers are ahead of the rows: a file that was rewritten has its row, and
// a file without a row was not touched.
TEST(BatchJobs, StopLeavesNoChangedFileWithoutItsRow)
{
    batch::test::TDiskRun disk;
    const std::string page = batch::test::SamplePage;
    for (int i = 0; i < 40; ++i) {
        disk.Write("p" + std::to_string(100 + i) + ".html", page);
    }
    disk.Request.Jobs = 2;
    disk.Observer.OnFileDone = [&](int) { disk.Stop.RequestStop(); };
    const batch::TRunEnd end = disk.StartFolderRun("*.html", false);
    EXPECT_TRUE(end.Stopped);
    EXPECT_EQ(end.Done, static_cast<int>(disk.Observer.Rows.size()));

    ASSERT_FALSE(disk.Observer.Rows.empty());
    std::map<std::string, bool> hasRow;
    std::string previous;
    for (const batch::TFileItem& row : disk.Observer.Rows) {
        EXPECT_LT(previous, row.FileName) << "rows in list order";
        previous = row.FileName;
        hasRow[row.FileName] = true;
    }
    for (int i = 0; i < 40; ++i) {
        const std::string name = "p" + std::to_string(100 + i) + ".html";
        SCOPED_TRACE(name);
        EXPECT_EQ(disk.Folder.Read("site/" + name),
                  hasRow[name] ? batch::test::Optimized(page) : page);
    }
}

} // namespace
} // namespace brv::cli
