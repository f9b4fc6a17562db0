// brv-cli --restore after a real run: what it lists, what it writes, and its exit status.

#include <filesystem>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "tests/batch/BatchTestSupport.h"
#include "tests/cli/CliTestSupport.h"

namespace brv::cli {
namespace {

using batch::test::TTempFolder;
namespace fs = std::filesystem;

// Every entry below folder with the content of its files, to see that nothing was written.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[entry.path().string()] =
            entry.is_regular_file() ? TTempFolder::ReadWhole(entry.path().string()) : "<folder>";
    }
    return entries;
}

class RestoreCommandTest : public test::TCliFixture
{
protected:
    void SetUp() override
    {
        TCliFixture::SetUp();
        Work.Write("site/a.htm", "<p>  a  </p>\n");
        Work.Write("site/b.htm", "<p>  b  </p>\n");
        Work.Write("site/sub/c.htm", "<p>  c  </p>\n");
        ASSERT_EQ(Run({Work.Path("site"), "-y", "-s", "-b+", "-m*.htm"}), ExitOk) << Err.str();
        // after the run: one page edited, one deleted
        Work.Write("site/b.htm", "<p>b, edited</p>\n");
        fs::remove(Work.Path("site/sub/c.htm"));
    }
};

// The dry run writes nothing and says what would happen; the restore then puts back the page
// as the run left it and the deleted one, leaves the edited one and lists it.
TEST_F(RestoreCommandTest, LeavesEditedPagesAndListsThem)
{
    const auto before = Snapshot(Work.Path());
    const std::string backup = Work.Path("site.bak");
    EXPECT_EQ(Run({"--restore", backup, "--dry-run", "--format", "tsv"}), ExitOk) << Err.str();
    EXPECT_EQ(Snapshot(Work.Path()), before);
    const std::string dryRun = Out.str();

    EXPECT_EQ(Run({"--restore", backup}), ExitUsage) << "no terminal, no -y";
    EXPECT_EQ(Snapshot(Work.Path()), before);

    EXPECT_EQ(Run({"--restore", "-y", backup, "--format", "tsv"}), ExitOk) << Err.str();
    EXPECT_EQ(Work.Read("site/a.htm"), "<p>  a  </p>\n");
    EXPECT_EQ(Work.Read("site/b.htm"), "<p>b, edited</p>\n");
    EXPECT_EQ(Work.Read("site/sub/c.htm"), "<p>  c  </p>\n");
    const std::string rows = "path\tbefore\tafter\tratio\tstatus\treason\n"
                             "a.htm\t8\t13\t1.6250\tok\t\n"
                             "b.htm\t17\t\t\tskipped\tchanged since the run; not restored\n"
                             "sub/c.htm\t0\t13\t1.0000\tok\tdeleted since the run\n";
    EXPECT_EQ(Out.str(),
              rows + "#totals\trestored=2\tunchanged=0\tchanged=1\tfailed=0\tbefore=8\tafter=26"
                     "\tdry-run=0\n");
    EXPECT_EQ(dryRun,
              rows + "#totals\trestored=2\tunchanged=0\tchanged=1\tfailed=0\tbefore=8\tafter=26"
                     "\tdry-run=1\n");
}

TEST_F(RestoreCommandTest, RefusesWhatItCannotUse)
{
    const auto before = Snapshot(Work.Path());
    const std::vector<std::vector<std::string>> refused = {
        {"--restore"},
        {"--restore", Work.Path("site.bak"), "-x"},
        {"--restore", Work.Path("site.bak"), Work.Path("site.bak")},
        {"--restore", Work.Path("site")},
        {"--restore", Work.Path("missing.bak")},
    };
    for (const auto& arguments : refused) {
        EXPECT_EQ(Run(arguments), ExitUsage) << arguments.back();
        EXPECT_FALSE(Err.str().empty());
    }
    EXPECT_EQ(Snapshot(Work.Path()), before);
}

} // namespace
} // namespace brv::cli
