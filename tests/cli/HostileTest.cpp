// Hostile input to brv-cli: odd paths, huge mask lists, pathological pages and broken settings
// files. Each gives a clear result and leaves no file damaged. The very large cases (a 1 GB
// line, 100 000 files, a killed process) are in scripts/hostile.sh, outside the test run.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/Run.h"
#include "cli/Cli.h"
#include "settings/OptionsIO.h"
#include "tests/batch/BatchTestSupport.h"
#include "tests/cli/CliTestSupport.h"

namespace brv::cli {
namespace {

using batch::test::TTempFolder;
namespace fs = std::filesystem;

const std::string Page = "<html>\r\n<p>  Hello   <strong>world</strong> </p>\r\n</html>\r\n";

std::string Optimized(const std::string& text)
{
    settings::LoadOptions();
    return batch::OptimizePage(text, settings::ProgramOptions.Switches);
}

using HostileTest = test::TCliFixture;

// Blanks, ';', quotes and bytes that are no UTF-8 are all legal in a folder name here.
TEST_F(HostileTest, OddFolderNamesAreRunAndBackedUpUnderTheirOwnName)
{
    const char* const names[] = {"my site; old", "gbk \xd6\xd0\xce\xc4", "it's", "a\"b", "-dash"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string folder = Work.Path(name);
        Work.Write(std::string(name) + "/a.htm", Page);
        EXPECT_EQ(Run({folder, "-y", "-b+"}), ExitOk) << Err.str();
        EXPECT_EQ(Work.Read(std::string(name) + "/a.htm"), Optimized(Page));
        EXPECT_EQ(Work.Read(std::string(name) + ".bak/a.htm"), Page);
    }
}

// Each argument reaches the run as one token: a path with a double quote next to a blank is that
// folder, never the shorter name before the quote.
TEST_F(HostileTest, APathWithQuotesAndBlanksIsNeverTakenForAnother)
{
    Work.Write("my/decoy.htm", Page);      // what a misread path would name
    Work.Write("my \"site\"/a.htm", Page); // what the user named
    EXPECT_EQ(Run({Work.Path("my \"site\""), "-y"}), ExitOk);
    EXPECT_EQ(Work.Read("my/decoy.htm"), Page);
    EXPECT_EQ(Work.Read("my \"site\"/a.htm"), Optimized(Page));
}

TEST_F(HostileTest, TenThousandMasks)
{
    std::string masks;
    for (int i = 0; i < 10000; ++i) {
        masks += "*.x" + std::to_string(i) + " ; ";
    }
    Work.Write("site/a.htm", Page);
    Work.Write("site/b.x9999", Page);
    Work.Write("site/c.html", Page);
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-m" + masks + "*.HTM"}), ExitOk) << Err.str();
    EXPECT_EQ(Work.Read("site/a.htm"), Optimized(Page));
    EXPECT_EQ(Work.Read("site/b.x9999"), Optimized(Page));
    EXPECT_EQ(Work.Read("site/c.html"), Page);
}

// Pages that stress the scanner: each is compressed, never longer than it was plus one LF.
TEST_F(HostileTest, PathologicalPagesAreCompressedWhole)
{
    std::string nested;
    for (int i = 0; i < 100000; ++i) {
        nested += "<div><b>";
    }
    nested += "x";
    for (int i = 0; i < 100000; ++i) {
        nested += "</b></div>";
    }
    const std::pair<const char*, std::string> pages[] = {
        {"lt.htm", std::string(1 << 20, '<')},
        {"nested.htm", nested},
        {"open-comment.htm", "<p>a</p><!--" + std::string(1 << 20, '-')},
        {"open-tags.htm", std::string(200000, 'x') + "<a href=\"" + std::string(1 << 20, '>')},
        {"crs.htm", std::string(1 << 20, '\r')},
    };
    for (const auto& [name, content] : pages) {
        Work.Write(std::string("site/") + name, content);
    }
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk) << Err.str();
    for (const auto& [name, content] : pages) {
        SCOPED_TRACE(name);
        const std::string after = Work.Read(std::string("site/") + name);
        EXPECT_EQ(after, Optimized(content));
        EXPECT_LE(after.size(), content.size() + 1);
    }
}

// A broken settings file reads as the defaults, and neither a run nor a look changes it.
TEST_F(HostileTest, BrokenSettingsFilesGiveTheDefaultsAndStayAsTheyAre)
{
    const char* const stores[] = {
        R"({"Software\\Brevitor": {"WindowHeight": 300, "Metas": "Gener)",
        R"({"Software\\Brevitor": {"WindowHeight": "300", "RemoveQuotes": [1], "Metas": 7}})",
        R"({"Software\\Brevitor": 5})",
        "\xff\xfe{\0\"",
        "",
    };
    for (const char* store : stores) {
        SCOPED_TRACE(store);
        const fs::path file = settings::SettingsFilePath();
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << store;

        EXPECT_EQ(Run({"--settings"}), ExitOk);
        EXPECT_NE(Out.str().find("WindowHeight=460\n"), std::string::npos) << Out.str();
        EXPECT_NE(Out.str().find("Metas=Generator;ProgId\n"), std::string::npos);
        Work.Write("site/a.htm", Page);
        EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk);
        EXPECT_EQ(TTempFolder::ReadWhole(file.string()), store);
    }
}

} // namespace
} // namespace brv::cli
