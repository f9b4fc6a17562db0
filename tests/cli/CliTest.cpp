#include "cli/Cli.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "batch/Run.h"
#include "settings/OptionTable.h"
#include "settings/OptionsIO.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::cli {
namespace {

using batch::test::TTempFolder;
namespace fs = std::filesystem;

const std::string Page =
    "<html>\r\n<!-- note -->\r\n<p>  Hello   <strong>world</strong> </p>\r\n</html>\r\n";

// One in-process run of brv-cli with its own settings folder.
class CliTest : public ::testing::Test
{
protected:
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", Config.Path().c_str(), 1); }

    int Run(std::vector<std::string> arguments, const std::string& input = {})
    {
        arguments.insert(arguments.begin(), "brv-cli");
        std::istringstream in(input);
        Out.str({});
        Err.str({});
        TConsole console{in, Out, Err};
        console.InIsTerminal = InIsTerminal;
        console.ErrIsTerminal = ErrIsTerminal;
        console.Interrupted = &Interrupted;
        return RunCli(arguments, console);
    }
    std::vector<std::string> OutLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(Out.str());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    bool StoreExists() const { return !fs::is_empty(Config.Path()); }

    TTempFolder Config;
    TTempFolder Work;
    std::ostringstream Out;
    std::ostringstream Err;
    bool InIsTerminal = false;
    bool ErrIsTerminal = false;
    volatile std::sig_atomic_t Interrupted = 0;
};

std::string Optimized(const std::string& text, const engine::TSwitches& options)
{
    return batch::OptimizePage(text, options);
}

TEST_F(CliTest, FilterTakesSwitchesOverTheStoredOptions)
{
    settings::LoadOptions();
    settings::ProgramOptions.Switches.RemoveComments = false;
    settings::SaveOptions();
    const engine::TSwitches stored = settings::ProgramOptions.Switches;

    EXPECT_EQ(Run({"-"}, Page), ExitOk);
    EXPECT_EQ(Out.str(), Optimized(Page, stored));
    EXPECT_NE(Out.str().find("<!-- note -->"), std::string::npos);

    engine::TSwitches switched = stored;
    switched.RemoveComments = true;
    switched.MergeLine = false;
    switched.UseShortTags = false;
    switched.Metas = "Generator; Author";
    EXPECT_EQ(Run({"-", "-c", "-l-", "-T-", "-aGenerator; Author"}, Page), ExitOk);
    EXPECT_EQ(Out.str(), Optimized(Page, switched));
    EXPECT_EQ(Out.str().find("note"), std::string::npos);
}

// The more reductions are off unless asked for; --max asks for every one that keeps the page.
TEST_F(CliTest, FilterTakesTheMoreReductionsByName)
{
    const std::string page = "<ul>\n<li class=\" a  b \">x</li><li>y</li>\n</ul>\n";
    EXPECT_EQ(Run({"-", "-w", "-l"}, page), ExitOk);
    EXPECT_NE(Out.str().find("</li>"), std::string::npos);

    EXPECT_EQ(Run({"-", "-w", "-l", "--optional-end-tags", "--CLASS-LISTS+"}, page), ExitOk);
    EXPECT_EQ(Out.str(), "<ul> <li class=\"a b\">x<li>y</li> </ul>");

    EXPECT_EQ(Run({"-", "--max", "--class-lists-"}, page), ExitOk);
    EXPECT_EQ(Out.str(), "<ul> <li class=\" a  b \">x<li>y</li> </ul>");
}

TEST_F(CliTest, SettingsShowTheDefaultsAndLeaveNoStore)
{
    EXPECT_EQ(Run({"--settings"}), ExitOk);
    const std::string report = Out.str();
    for (const char* line :
         {"WindowHeight=460\n", "Masks.1=*.htm;*.html\n", "Metas=Generator;ProgId\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
    EXPECT_FALSE(StoreExists());
}

// A pipe as the settings file would hold every command; it is passed by with a word on standard
// error, and the defaults are used.
TEST_F(CliTest, ASettingsFileThatIsAPipeIsNotRead)
{
    fs::create_directories(Config.Path("brevitor"));
    ASSERT_EQ(::mkfifo(Config.Path("brevitor/settings.json").c_str(), 0600), 0);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--settings"}, ""},
        {{"-"}, Page},
    };
    for (const auto& [arguments, input] : cases) {
        SCOPED_TRACE(arguments[0]);
        EXPECT_EQ(Run(arguments, input), ExitOk);
        EXPECT_EQ(Err.str(),
                  "brv-cli: " + Config.Path("brevitor/settings.json") +
                      " is not a regular file; running on the defaults, and it is never written\n");
    }
    EXPECT_EQ(Out.str(), Optimized(Page, settings::ProgramOptions.Switches));
}

TEST_F(CliTest, UsageMistakes)
{
    EXPECT_EQ(Run({}), ExitUsage);
    EXPECT_NE(Err.str().find("Usage:"), std::string::npos);
    EXPECT_EQ(Run({"--help"}), ExitOk);
    EXPECT_NE(Out.str().find("brv-cli PATH"), std::string::npos);
    EXPECT_EQ(Run({"--frobnicate"}), ExitUsage);
    EXPECT_NE(Err.str().find("unknown option --frobnicate"), std::string::npos);
    EXPECT_EQ(Run({"--settings", "x"}), ExitUsage);
    EXPECT_EQ(Run({"\"unclosed"}), ExitUsage); // a quoted path without its end is no path
    // the joined line would read this path as the folder "my", which must stay untouched
    Work.Write("my/a.htm", Page);
    EXPECT_EQ(Run({Work.Path("my \"site\""), "-y"}), ExitUsage);
    EXPECT_NE(Err.str().find("cannot be passed"), std::string::npos);
    EXPECT_EQ(Work.Read("my/a.htm"), Page);
}

TEST_F(CliTest, ChecksWarnOnStandardErrorWithExitTwo)
{
    Work.Write("site/a.htm", Page);
    EXPECT_EQ(Run({Work.Path("site/missing.htm"), "-y"}), ExitUsage);
    EXPECT_EQ(Err.str(), "brv-cli: 文件不存在         (file)\n");
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-m[a-z.htm"}), ExitUsage);
    EXPECT_EQ(Err.str(), "brv-cli: 过滤无效         (mask)\n");
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-m"}), ExitUsage);
    EXPECT_EQ(Err.str(), "brv-cli: 必须指定过滤           (mask)\n");
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
    EXPECT_TRUE(Out.str().empty());
}

TEST_F(CliTest, RunPrintsOneRowPerFileAndTheTotalsAndNeverWritesTheStore)
{
    Work.Write("site/a.htm", Page);
    Work.Write("site/sub/b.html", Page);
    Work.Write("site/c.txt", Page);
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-s", "-b-"}), ExitOk);
    engine::TSwitches defaults;
    settings::LoadOptions();
    defaults = settings::ProgramOptions.Switches;
    const std::string after = Optimized(Page, defaults);
    const std::string sizes = batch::FormatSize(static_cast<std::int64_t>(Page.size())) + "\t" +
                              batch::FormatSize(static_cast<std::int64_t>(after.size())) + "\t" +
                              batch::FormatPercent(static_cast<long double>(after.size()) /
                                                   static_cast<long double>(Page.size()));
    const batch::TSummary summary{
        2, 2 * static_cast<std::int64_t>(Page.size()), 2 * static_cast<std::int64_t>(after.size())};
    EXPECT_EQ(OutLines(),
              (std::vector<std::string>{"a.htm\t" + Work.Path("site") + "\t" + sizes,
                                        "b.html\t" + Work.Path("site/sub") + "\t" + sizes,
                                        batch::SummaryCountText(summary),
                                        batch::SummaryTotalsText(summary)}));
    EXPECT_EQ(Work.Read("site/sub/b.html"), after);
    EXPECT_EQ(Work.Read("site/c.txt"), Page);
    EXPECT_FALSE(StoreExists());
    EXPECT_FALSE(fs::exists(Work.Path("site.bak")));
}

TEST_F(CliTest, ControlBytesInNamesCannotBreakRowsOrReachTheTerminal)
{
    Work.Write("site/a\nb.htm", Page);
    Work.Write("site/\033[2Jc.htm", Page);
    ErrIsTerminal = true;
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk);
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("?[2Jc.htm\t"));
    EXPECT_TRUE(lines[1].starts_with("a?b.htm\t"));
    EXPECT_EQ(Err.str().find("\033[2J"), std::string::npos);
}

TEST_F(CliTest, AFailedFileGivesAnErrorRowAndExitOne)
{
    const std::string path = Work.Write("site/a.htm", Page);
    Work.Write("site/b.htm", Page);
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitFailedFiles);
    EXPECT_EQ(OutLines().at(0), "a.htm\t" + Work.Path("site") + "\t\t\tError\tread-only file");
    EXPECT_EQ(OutLines().at(2), " 1 文件已压缩        ");
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
}

// A standards-mode page that loses its DOCTYPE with -d.
const std::string StandardsPage = "<!DOCTYPE html>\r\n<p>a  b</p>\r\n";

// The filter writes a page that the document check refuses as it came, and says why on standard
// error; the run still succeeds. Without the check, or without the change, the page is compressed.
TEST_F(CliTest, FilterWritesAPageThatWouldChangeAsItCame)
{
    EXPECT_EQ(Run({"-", "-d+"}, StandardsPage), ExitOk);
    EXPECT_EQ(Out.str(), StandardsPage);
    EXPECT_EQ(Err.str(),
              "brv-cli: page left as it was: would change: rendering mode standards -> quirks\n");

    engine::TSwitches removeDocType = settings::DefaultSwitches();
    removeDocType.RemoveDocType = true;
    EXPECT_EQ(Run({"-", "-d+", "--no-verify"}, StandardsPage), ExitOk);
    EXPECT_EQ(Out.str(), Optimized(StandardsPage, removeDocType));
    EXPECT_EQ(Err.str(), "");

    EXPECT_EQ(Run({"-", "-d-"}, StandardsPage), ExitOk);
    EXPECT_EQ(Out.str(), Optimized(StandardsPage, settings::DefaultSwitches()));
    EXPECT_EQ(Err.str(), "");
}

// In a folder run the refused page keeps every byte and gets a skipped row with the reason; the
// totals say how many were left, and the exit status stays 0.
TEST_F(CliTest, AFolderRunLeavesAPageThatWouldChangeAndSucceeds)
{
    Work.Write("site/a.htm", Page);
    Work.Write("site/b.htm", StandardsPage);
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-b-", "-d+"}), ExitOk);
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1],
              "b.htm\t" + Work.Path("site") +
                  "\t30 b\t30 b\tSkipped\tleft as it was: would "
                  "change: rendering mode standards -> quirks");
    EXPECT_EQ(lines[2], " 1 文件已压缩        ");
    EXPECT_EQ(lines[4], " 1 file left as it was by the document check");
    EXPECT_EQ(Work.Read("site/b.htm"), StandardsPage);
    EXPECT_NE(Work.Read("site/a.htm"), Page);
}

// A folder whose path passes the system's limit, met by the walk or given as the path itself,
// is a failed row that names it as a folder, and the run ends with exit status 1.
TEST_F(CliTest, AFolderPastThePathLimitIsAFailedRow)
{
    Work.Write("site/a.htm", Page);
    const batch::test::TDeepFolder deep(Work.Path("site"), Page);
    for (const std::string& path : {Work.Path("site"), deep.Path}) {
        EXPECT_EQ(Run({path, "-y", "-s+", "-b-", "-m*.htm"}), ExitFailedFiles);
        EXPECT_NE(Out.str().find("\tError\tcannot list the folder: path too long\n"),
                  std::string::npos);
        EXPECT_EQ(Err.str(), "");
    }
}

TEST_F(CliTest, WithoutATerminalOrYesNothingRuns)
{
    Work.Write("site/a.htm", Page);
    EXPECT_EQ(Run({Work.Path("site")}), ExitUsage);
    EXPECT_NE(Err.str().find("add -y"), std::string::npos);
    EXPECT_TRUE(Out.str().empty());
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
}

TEST_F(CliTest, TheQuestionIsAskedOnTheTerminal)
{
    Work.Write("site/a.htm", Page);
    InIsTerminal = true;
    EXPECT_EQ(Run({Work.Path("site"), "-b+"}, "n\n"), ExitDeclined);
    EXPECT_EQ(Err.str(),
              "压缩文件在        " + Work.Path("site") +
                  " ?\n\n备份被允许\n备份文件夹是            " + Work.Path("site") +
                  ".bak\n[y/N] ");
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
    EXPECT_EQ(Run({Work.Path("site"), "-b+"}, ""), ExitDeclined); // end of input is no yes
    EXPECT_EQ(Run({Work.Path("site/a.htm"), "-b-"}, "y\n"), ExitOk);
    EXPECT_EQ(OutLines().size(), 3u);
    EXPECT_NE(Work.Read("site/a.htm"), Page);
}

TEST_F(CliTest, ProgressGoesToAnErrorTerminalOnly)
{
    Work.Write("site/a.htm", Page);
    Work.Write("site/b.htm", Page);
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk);
    EXPECT_EQ(Err.str(), "");
    ErrIsTerminal = true;
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk);
    EXPECT_NE(Err.str().find("\r\033[K1/2 压缩中      " + Work.Path("site/b.htm")),
              std::string::npos);
    EXPECT_TRUE(Err.str().ends_with("\r\033[K"));
}

TEST_F(CliTest, AnInterruptStopsTheRunAndStillShowsTheTotals)
{
    Work.Write("site/a.htm", Page);
    Interrupted = SIGTERM;
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), 143);
    EXPECT_EQ(OutLines().at(0), " 0 文件已压缩        ");
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
}

// A path as one word for the shell.
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// The built program as a whole, on a copy of real pages.
TEST_F(CliTest, WholeProcessRunsTwiceWithBackups)
{
    const fs::path site = Work.Path("pages");
    fs::copy(fs::path(BRV_TEST_DATA) / "pages", site, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    Work.Write("pages/a.htm", Page);
    std::size_t pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        pages += batch::MatchesMaskList(entry.path().filename().string(), "*.htm;*.html") ? 1 : 0;
    }
    const std::string command = Quoted(BRV_CLI_PATH) + " " + Quoted(site.string()) +
                                " -y -b+ -m\"*.htm;*.html\" --no-verify > " +
                                Quoted(Work.Path("out.txt")) + " 2>&1";
    for (int run = 0; run < 2; ++run) {
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << Work.Read("out.txt");
        const std::string out = Work.Read("out.txt");
        EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')), pages + 2);
        EXPECT_NE(out.find(" " + std::to_string(pages) + " 文件已压缩        \n"),
                  std::string::npos);
    }
    // the second run finds every page compressed: it rewrites nothing and needs no backup
    EXPECT_TRUE(fs::is_directory(site.string() + ".bak"));
    EXPECT_FALSE(fs::exists(site.string() + ".bak1"));
    EXPECT_FALSE(StoreExists());

    // the filter over a pipe gives what the engine gives
    const std::string input = Work.Write("in.html", Page);
    const std::string filter = Quoted(BRV_CLI_PATH) + " - -w -l- < " + Quoted(input) + " > " +
                               Quoted(Work.Path("filtered.html"));
    ASSERT_EQ(std::system(filter.c_str()), 0);
    settings::LoadOptions();
    engine::TSwitches options = settings::ProgramOptions.Switches;
    options.RemoveWhitespaces = true;
    options.MergeLine = false;
    EXPECT_EQ(Work.Read("filtered.html"), Optimized(Page, options));
}

} // namespace
} // namespace brv::cli
