// brv-cli --restore after a real run: what it lists, what it writes, and its exit status.

#include <filesystem>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "tests/batch/BatchTestSupport.h"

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

class RestoreCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", Config.Path().c_str(), 1);
        Work.Write("site/a.htm", "<p>  a  </p>\n");
        Work.Write("site/b.htm", "<p>  b  </p>\n");
        Work.Write("site/sub/c.htm", "<p>  c  </p>\n");
        ASSERT_EQ(Run({Work.Path("site"), "-y", "-s", "-b+", "-m*.htm"}), ExitOk) << Err.str();
        // after the run: one page edited, one deleted
        Work.Write("site/b.htm", "<p>b, edited</p>\n");
        fs::remove(Work.Path("site/sub/c.htm"));
    }

    int Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "brv-cli");
        std::istringstream in;
        Out.str({});
        Err.str({});
        TConsole console{in, Out, Err};
        return RunCli(arguments, console);
    }

    TTempFolder Config;
    TTempFolder Work;
    std::ostringstream Out;
    std::ostringstream Err;
};

// The dry run writes nothing and says what would happen; the restore then puts back the page
// as the run left it and the deleted one, leaves the edited one and lists it.
TEST_F(RestoreCommandTest, LeavesEditedPagesAndListsThem)
{
    const auto before = Snapshot(Work.Path());
    EXPECT_EQ(Run({"--restore", Work.Path("site.bak"), "--dry-run"}), ExitOk) << Err.str();
    EXPECT_EQ(Snapshot(Work.Path()), before);
    const std::string dryRows = Out.str();

    EXPECT_EQ(Run({"--restore", Work.Path("site.bak")}), ExitUsage) << "no terminal, no -y";
    EXPECT_EQ(Snapshot(Work.Path()), before);

    EXPECT_EQ(Run({"--restore", "-y", Work.Path("site.bak")}), ExitOk) << Err.str();
    EXPECT_EQ(Work.Read("site/a.htm"), "<p>  a  </p>\n");
    EXPECT_EQ(Work.Read("site/b.htm"), "<p>b, edited</p>\n");
    EXPECT_EQ(Work.Read("site/sub/c.htm"), "<p>  c  </p>\n");
    EXPECT_NE(Out.str().find("b.htm\t" + Work.Path("site") +
                             "\t\t\tSkipped\tchanged since the run; not restored\n"),
              std::string::npos)
        << Out.str();
    EXPECT_NE(Out.str().find("2 restored, 0 already as before, 1 changed since the run, 0 failed"),
              std::string::npos)
        << Out.str();
    // the dry run listed the same rows
    EXPECT_EQ(dryRows.substr(0, dryRows.find("to restore")),
              Out.str().substr(0, Out.str().find("restored,")));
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
