/*
 * Tests brv-cli by running it inside the test process through TCliFixture's Run, which passes the
 * arguments and standard input and captures standard output and error in Out and Err. Each test
 * checks the exit status (ExitOk, ExitUsage, ExitFailedFiles, ExitDeclined or 143), the exact text
 * of rows and messages, and the files left in the Work folder. Expected page bytes are not fixed
 * text: they come from batch::OptimizePage with DefaultSwitches or with switches changed to match
 * the arguments, so a test checks which options the command line chose. Settings live in a
 * separate Config folder, and several tests check that a run writes no store there. The last test
 * runs the built program through the shell on a copy of real pages.
 */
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
#include "tests/cli/CliTestSupport.h"

namespace brv::cli {
namespace {

using batch::test::TTempFolder;
namespace fs = std::filesystem;

// CR LF line ends, a comment and runs of blanks give the default switches something to remove. Its
// size is 8 + 15 + 42 + 9 = 74 bytes, which the row and totals checks build on.
const std::string Page =
    "<html>\r\n<!-- note -->\r\n<p>  Hello   <strong>world</strong> </p>\r\n</html>\r\n";

// One in-process run of brv-cli with its own settings folder.
class CliTest : public test::TCliFixture
{
protected:
    // getline drops each '\n', so output ending in '\n' gives no empty last entry, and a last line
    // without '\n' still becomes an entry.
    std::vector<std::string> OutLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(Out.str());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // SetUp points XDG_CONFIG_HOME at Config, so any settings file a run writes makes this folder
    // non-empty.
    bool StoreExists() const { return !fs::is_empty(Config.Path()); }
};

// Expected output goes through the same engine call the program uses, so the comparison checks the
// switches and not fixed bytes.
std::string Optimized(const std::string& text, const engine::TSwitches& options)
{
    return batch::OptimizePage(text, options);
}

// The stored options count only with --use-settings: what the window last stored (a mask, a
// reduction switched off) never changes a brv-cli run by itself.
TEST_F(CliTest, RunsStartFromTheDefaultsUnlessAskedForTheStoredOptions)
{
    // The store is loaded, changed and saved so that it keeps comments and holds a mask that
    // cannot be parsed.
    settings::LoadOptions();
    settings::ProgramOptions.Switches.RemoveComments = false;
    settings::ProgramOptions.MaskValue = "[abc";
    settings::SaveOptions();
    const engine::TSwitches defaults = settings::DefaultSwitches();

    // A plain filter run ignores the stored options, so the comment is removed as the defaults
    // say.
    EXPECT_EQ(Run({"-"}, Page), ExitOk);
    EXPECT_EQ(Out.str(), Optimized(Page, defaults));
    // With --use-settings the stored RemoveComments = false applies, and the comment stays.
    EXPECT_EQ(Run({"--use-settings", "-"}, Page), ExitOk);
    EXPECT_NE(Out.str().find("<!-- note -->"), std::string::npos);

    // These switches mirror the three arguments: -l- turns MergeLine off, -T- turns UseShortTags
    // off, and -a gives Metas the text after it.
    engine::TSwitches switched = defaults;
    switched.MergeLine = false;
    switched.UseShortTags = false;
    switched.Metas = "Generator; Author";
    EXPECT_EQ(Run({"-", "-l-", "-T-", "-aGenerator; Author"}, Page), ExitOk);
    EXPECT_EQ(Out.str(), Optimized(Page, switched));

    Work.Write("site/a.htm", Page);
    // The folder run succeeds although the store holds '[abc', which shows the stored mask was
    // never read.
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-b-"}), ExitOk);
    EXPECT_EQ(Work.Read("site/a.htm"), Optimized(Page, defaults));
    // Only now is the stored mask used, and it is refused as a usage mistake before any page is
    // touched.
    EXPECT_EQ(Run({Work.Path("site"), "-y", "--use-settings"}), ExitUsage);
    EXPECT_EQ(Err.str(), "brv-cli: invalid mask '[abc' (a '[' without its ']')\n");
}

// The more reductions are off unless asked for; --max asks for every one that keeps the page.
TEST_F(CliTest, FilterTakesTheMoreReductionsByName)
{
    // The class value has extra blanks and the first </li> is followed by another <li>, so each
    // more reduction has one thing to change.
    const std::string page = "<ul>\n<li class=\" a  b \">x</li><li>y</li>\n</ul>\n";
    // With only -w and -l the end tags stay, because the more reductions are off by default.
    EXPECT_EQ(Run({"-", "-w", "-l"}, page), ExitOk);
    EXPECT_NE(Out.str().find("</li>"), std::string::npos);

    // The upper-case option name is still taken, and both reductions apply: the class list becomes
    // "a b" and the first </li> goes.
    EXPECT_EQ(Run({"-", "-w", "-l", "--optional-end-tags", "--CLASS-LISTS+"}, page), ExitOk);
    EXPECT_EQ(Out.str(), "<ul> <li class=\"a b\">x<li>y</li> </ul>");

    // The later --class-lists- turns off one of the reductions --max turned on, so the class keeps
    // its blanks while the end tag still goes.
    EXPECT_EQ(Run({"-", "--max", "--class-lists-"}, page), ExitOk);
    EXPECT_EQ(Out.str(), "<ul> <li class=\" a  b \">x<li>y</li> </ul>");
}

TEST_F(CliTest, SettingsShowTheStoredOptionsAndTheirFileAndLeaveNoStore)
{
    // No store exists yet, so the report shows the defaults, among them the window height and the
    // Metas list, plus the path of the file under Config.
    EXPECT_EQ(Run({"--settings"}), ExitOk);
    const std::string report = Out.str();
    for (const std::string& line : {std::string("WindowHeight=460\n"),
                                    std::string("Metas=Generator;ProgId\n"),
                                    "settings file: " + Config.Path("brevitor/settings.json")}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
    // Printing the report must not create the file it names.
    EXPECT_FALSE(StoreExists());
}

// A pipe as the settings file would hold every command; it is passed by with a word on standard
// error, and the defaults are used.
TEST_F(CliTest, ASettingsFileThatIsAPipeIsNotRead)
{
    fs::create_directories(Config.Path("brevitor"));
    // ASSERT stops the test here, because without the pipe the cases below would test an ordinary
    // missing file.
    ASSERT_EQ(::mkfifo(Config.Path("brevitor/settings.json").c_str(), 0600), 0);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--settings"}, ""},
        {{"--use-settings", "-"}, Page},
    };
    for (const auto& [arguments, input] : cases) {
        SCOPED_TRACE(arguments[0]);
        // The report and the filter run both exit 0 and give the same word on standard error.
        EXPECT_EQ(Run(arguments, input), ExitOk);
        EXPECT_EQ(Err.str(),
                  "brv-cli: " + Config.Path("brevitor/settings.json") +
                      " is not a regular file; running on the defaults, and it is never written\n");
    }
    // Out holds the last case, the filter run, and it matches the defaults although --use-settings
    // was given.
    EXPECT_EQ(Out.str(), Optimized(Page, settings::DefaultSwitches()));
}

// Every mistake is named on standard error with exit status 2, and nothing runs.
TEST_F(CliTest, UsageMistakesNameTheArgumentAndRunNothing)
{
    // The page is written first so that the checks after the loop prove that no case changed it.
    Work.Write("site/a.htm", Page);
    const std::string site = Work.Path("site");
    // Each pair is the arguments and the exact text on standard error. The cases are no arguments,
    // unknown short and long options, bad option values, a second path, a path after --settings,
    // an empty path, a path that does not exist, an empty mask, an unbalanced '[' and --dry-run
    // given to the filter.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "brv-cli: no file or folder given (see brv-cli --help)\n"},
        {{site, "-y", "-x"},
         "brv-cli: unknown option '-x' (see brv-cli --help); nothing was done\n"},
        {{site, "--dry-rum", "-y"},
         "brv-cli: unknown option '--dry-rum' (see brv-cli --help); nothing was done\n"},
        {{site, "-y", "--jobs", "0"},
         "brv-cli: invalid value in '--jobs 0' (see brv-cli --help); nothing was done\n"},
        {{site, "-y", "--format=xml"},
         "brv-cli: invalid value in '--format=xml' (see brv-cli --help); nothing was done\n"},
        {{site, "-y", site},
         "brv-cli: one path only, and '" + site +
             "' is a second one (a name that starts with '-' goes after "
             "'--'); nothing was done\n"},
        {{"--settings", "x"}, "brv-cli: --settings takes no path\n"},
        {{""}, "brv-cli: the path is empty (''); nothing was done\n"},
        {{Work.Path("gone"), "-y"},
         "brv-cli: no such file or folder: '" + Work.Path("gone") + "'; nothing was done\n"},
        {{site, "-y", "-m"},
         "brv-cli: no file mask: -m needs at least one, such as -m'*.htm;*.html'\n"},
        {{site, "-y", "-m*.htm;[a-z.htm"},
         "brv-cli: invalid mask '*.htm;[a-z.htm' (a '[' without its ']')\n"},
        {{"-", "-n"},
         "brv-cli: the filter (-) writes to standard output; --output and --dry-run are for a "
         "file or a folder\n"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        // Run gets empty input, so a case that wrongly reached the question would also read no
        // yes.
        EXPECT_EQ(Run(arguments), ExitUsage);
        EXPECT_EQ(Err.str(), message);
        EXPECT_EQ(Out.str(), "");
    }
    // Across all cases the page keeps its bytes and no backup folder appears.
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
    EXPECT_FALSE(fs::exists(Work.Path("site.bak")));

    EXPECT_EQ(Run({site, "--help"}), ExitOk); // help, never the question
    EXPECT_NE(Out.str().find("brv-cli [options] PATH"), std::string::npos);
    // Only the program name is checked at the start of the version line.
    EXPECT_EQ(Run({"--version"}), ExitOk);
    EXPECT_TRUE(Out.str().starts_with("brv-cli "));
}

// Names Linux allows reach the run as they are: quotes, blanks, a line break, a leading dash.
TEST_F(CliTest, OddNamesAreRunAsGiven)
{
    // Each name gets its own folder. "-dash" would be taken as an option without the "--" below.
    for (const std::string name : {"q\"  dir", "\"unclosed", "new\nline", "-dash", "my \"site\""}) {
        SCOPED_TRACE(name);
        Work.Write(name + "/a.htm", Page);
        EXPECT_EQ(Run({"-y", "-b-", "--format=tsv", "--", Work.Path(name)}), ExitOk);
        // The tsv output is a header, one row and the totals line. The row carries the relative
        // name "a.htm", so a line break in the folder name cannot split it.
        EXPECT_EQ(OutLines().size(), 3U);
        EXPECT_NE(Work.Read(name + "/a.htm"), Page);
    }
}

// The human form: a header, aligned columns with readable sizes, the totals in one language.
TEST_F(CliTest, RunPrintsOneRowPerFileAndTheTotalsAndNeverWritesTheStore)
{
    // -s walks into sub, while c.txt is not matched by the default masks and so is left alone.
    Work.Write("site/a.htm", Page);
    Work.Write("site/sub/b.html", Page);
    Work.Write("site/c.txt", Page);
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-s", "-b-"}), ExitOk);
    const std::string after = Optimized(Page, settings::DefaultSwitches());
    // Both pages have the same bytes, so one ratio serves both rows and the totals.
    const std::string ratio = batch::FormatPercent(static_cast<long double>(after.size()) /
                                                   static_cast<long double>(Page.size()));
    // The human row has each size right-aligned in ten columns with " B", the ratio in seven, then
    // the relative name; for this page the first column is six blanks and then "74 B".
    const auto row = [&](const std::string& name) {
        char line[200];
        std::snprintf(line,
                      sizeof(line),
                      "%10s  %10s  %7s  %s",
                      (std::to_string(Page.size()) + " B").c_str(),
                      (std::to_string(after.size()) + " B").c_str(),
                      ratio.c_str(),
                      name.c_str());
        return std::string(line);
    };
    // Four lines: the header, the rows in name order with sub/b.html after a.htm, and the totals
    // that add both pages.
    EXPECT_EQ(OutLines(),
              (std::vector<std::string>{
                  "    before       after    ratio  file",
                  row("a.htm"),
                  row("sub/b.html"),
                  "2 files compressed, 0 failed, 0 skipped; " + std::to_string(2 * Page.size()) +
                      " B -> " + std::to_string(2 * after.size()) + " B (" + ratio + ")"}));
    EXPECT_EQ(Work.Read("site/sub/b.html"), after);
    EXPECT_EQ(Work.Read("site/c.txt"), Page);
    // -b- makes no backup folder, and the run writes no settings store.
    EXPECT_FALSE(StoreExists());
    EXPECT_FALSE(fs::exists(Work.Path("site.bak")));
}

// A Chinese locale gets the product's Chinese texts, and no line mixes the two languages.
TEST_F(CliTest, AChineseLocaleGetsChineseLinesOnly)
{
    // The three cases show that the first value that is neither null nor empty decides: "C" gives
    // English even with zh_CN after it, while zh_TW wins over en_US.
    EXPECT_EQ(LanguageOfLocale(nullptr, "", "zh_CN.UTF-8"), TLanguage::Chinese);
    EXPECT_EQ(LanguageOfLocale("C", nullptr, "zh_CN.UTF-8"), TLanguage::English);
    EXPECT_EQ(LanguageOfLocale("", "zh_TW", "en_US"), TLanguage::Chinese);
    // Run hands this language to the console, so the rows and messages come out in Chinese.
    Language = TLanguage::Chinese;
    const std::string path = Work.Write("site/a.htm", Page);
    Work.Write("site/b.htm", Page);
    ::chmod(path.c_str(), 0444);
    // a.htm is read-only, so it fails and the exit status is 1, while b.htm is compressed.
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-b-"}), ExitFailedFiles);
    const std::vector<std::string> lines = OutLines();
    // Four lines: the header, the error row for a.htm, the row for b.htm and the totals.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], "  原始大小    压缩大小     比率  文件");
    EXPECT_TRUE(lines[1].ends_with("错误  a.htm  (只读文件)")) << lines[1];
    EXPECT_TRUE(lines[3].starts_with("1 文件已压缩,1 失败,0 跳过;原始大小: ")) << lines[3];
    // Usage mistakes on standard error use the same language.
    EXPECT_EQ(Run({Work.Path("gone")}), ExitUsage);
    EXPECT_EQ(Err.str(), "brv-cli: 文件不存在: '" + Work.Path("gone") + "';未做任何事\n");
}

TEST_F(CliTest, ControlBytesInNamesCannotBreakRowsOrReachTheTerminal)
{
    // One name holds a line break and the other an ESC [2J sequence, which clears a terminal
    // screen.
    Work.Write("site/a\nb.htm", Page);
    Work.Write("site/\033[2Jc.htm", Page);
    // With standard error marked as a terminal, progress lines naming each file go there, so the
    // escape could reach it.
    ErrIsTerminal = true;
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk);
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 4u);
    // Each control byte shows as one '?'. The ESC name sorts first, since byte 0x1b comes before
    // 'a'.
    EXPECT_TRUE(lines[1].ends_with("  ?[2Jc.htm"));
    EXPECT_TRUE(lines[2].ends_with("  a?b.htm"));
    // The progress text on standard error does not carry the raw sequence either.
    EXPECT_EQ(Err.str().find("\033[2J"), std::string::npos);
}

// tsv and json carry exact byte counts and every name, escaped so that each row stays one line.
TEST_F(CliTest, TsvAndJsonCarryExactBytes)
{
    // The tab must be escaped in both formats, and making this file read-only gives the failed
    // row.
    const std::string failed = Work.Write("site/a\tb.htm", Page);
    // The quote and the byte 0xff test escaping of a name that is not valid UTF-8; this file holds
    // two copies of the page.
    Work.Write("site/c\"\xff.htm", Page + Page);
    ::chmod(failed.c_str(), 0444);
    const std::string after = Optimized(Page + Page, settings::DefaultSwitches());
    const std::string before = std::to_string(2 * Page.size());
    // The machine formats give the ratio with four decimals, from the exact byte counts.
    const std::string ratio = [&] {
        char text[32];
        std::snprintf(text,
                      sizeof(text),
                      "%.4Lf",
                      static_cast<long double>(after.size()) / (2.0L * Page.size()));
        return std::string(text);
    }();

    // In tsv the tab in the name becomes \t, a failed row leaves the three number fields empty and
    // gives the reason, and the totals line starts with "#totals" and holds key=value fields.
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-b-", "--format", "tsv"}), ExitFailedFiles);
    EXPECT_EQ(Out.str(),
              "path\tbefore\tafter\tratio\tstatus\treason\n"
              "a\\tb.htm\t\t\t\tfailed\tread-only file\n"
              "c\"\xff.htm\t" +
                  before + "\t" + std::to_string(after.size()) + "\t" + ratio +
                  "\tok\t\n"
                  "#totals\tcompressed=1\tfailed=1\tskipped=0\tbefore=" +
                  before + "\tafter=" + std::to_string(after.size()) + "\tdry-run=0\n");

    ::chmod(failed.c_str(), 0644);
    // Write permission is given back and -n asks for a dry run; it needs no -y and ends with
    // status 0.
    EXPECT_EQ(Run({Work.Path("site"), "-n", "--format=json"}), ExitOk);
    // The tsv run already rewrote the c file, so this dry run starts from after, and again is what
    // a second pass would give.
    const std::string again = Optimized(after, settings::DefaultSwitches());
    EXPECT_EQ(OutLines(),
              (std::vector<std::string>{
                  "{\"path\":\"a\\u0009b.htm\",\"before\":" + std::to_string(Page.size()) +
                      ",\"after\":" + std::to_string(after.size() / 2) + ",\"ratio\":" +
                      [&] {
                          char text[32];
                          std::snprintf(text,
                                        sizeof(text),
                                        "%.4Lf",
                                        static_cast<long double>(after.size() / 2) / Page.size());
                          return std::string(text);
                      }() +
                      ",\"status\":\"ok\",\"reason\":\"\"}",
                  "{\"path\":\"c\\\"\\udcff.htm\",\"before\":" + std::to_string(after.size()) +
                      ",\"after\":" + std::to_string(again.size()) + ",\"ratio\":" +
                      (again == after ? "1.0000" : "") + ",\"status\":\"ok\",\"reason\":\"\"}",
                  "{\"totals\":{\"compressed\":2,\"failed\":0,\"skipped\":0,\"before\":" +
                      std::to_string(Page.size() + after.size()) + ",\"after\":" +
                      std::to_string(after.size() / 2 + again.size()) + ",\"dry_run\":true}}"}));
    // The file that failed before is reported as ok here, yet it keeps its bytes.
    EXPECT_EQ(Work.Read("site/a\tb.htm"), Page); // the dry run wrote nothing
}

// A dry run and a run into an output folder leave the originals byte for byte, make no backup,
// and the output folder may lie inside the input folder without being walked.
TEST_F(CliTest, DryRunAndOutputFolderLeaveTheOriginals)
{
    Work.Write("site/a.htm", Page);
    // The extra "x" makes the two pages differ, so a mixed-up output would be seen.
    Work.Write("site/sub/b.html", Page + "x");
    const auto originals = [&] {
        return Work.Read("site/a.htm") + "|" + Work.Read("site/sub/b.html");
    };
    const std::string before = originals();
    // The time stamp shows that a dry run does not even rewrite a page with the same bytes.
    const fs::file_time_type stamp = fs::last_write_time(Work.Path("site/a.htm"));

    // With -b+ the dry run still makes no backup.
    EXPECT_EQ(Run({Work.Path("site"), "--dry-run", "-b+"}), ExitOk); // no question either
    EXPECT_NE(OutLines().back().find("would be compressed"), std::string::npos);
    EXPECT_EQ(originals(), before);
    EXPECT_EQ(fs::last_write_time(Work.Path("site/a.htm")), stamp);
    EXPECT_FALSE(fs::exists(Work.Path("site.bak")));

    const engine::TSwitches defaults = settings::DefaultSwitches();
    for (int run = 0; run < 2; ++run) { // the second run passes by the results of the first
        EXPECT_EQ(Run({Work.Path("site"), "-y", "-o", Work.Path("site/min")}), ExitOk);
        // Header, two rows and totals: on the second run a walk into site/min would add rows for
        // its copies.
        EXPECT_EQ(OutLines().size(), 4U);
        EXPECT_EQ(Work.Read("site/min/a.htm"), Optimized(Page, defaults));
        EXPECT_EQ(Work.Read("site/min/sub/b.html"), Optimized(Page + "x", defaults));
        EXPECT_EQ(originals(), before);
    }
    // A single file with the --output= form writes its result under out by its own name.
    EXPECT_EQ(Run({Work.Path("site/a.htm"), "-y", "--output=" + Work.Path("out")}), ExitOk);
    EXPECT_EQ(Work.Read("out/a.htm"), Optimized(Page, defaults));
    EXPECT_EQ(originals(), before);
    EXPECT_FALSE(fs::exists(Work.Path("site.bak")));

    // "site/." names the folder of the pages itself, which is refused before anything runs.
    EXPECT_EQ(Run({Work.Path("site"), "-y", "-o", Work.Path("site/.")}), ExitUsage);
    EXPECT_EQ(Err.str(),
              "brv-cli: the output folder '" + Work.Path("site/.") +
                  "' is the folder of the pages; nothing was done\n");
}

TEST_F(CliTest, AFailedFileGivesAnErrorRowAndExitOne)
{
    const std::string path = Work.Write("site/a.htm", Page);
    Work.Write("site/b.htm", Page);
    ::chmod(path.c_str(), 0444);
    // a.htm is read-only, so its row is an error while b.htm is compressed, and the exit status is
    // 1.
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitFailedFiles);
    // A failed row shows dashes in place of the sizes, then the reason in brackets.
    EXPECT_EQ(OutLines().at(1), "         -           -    Error  a.htm  (read-only file)");
    EXPECT_TRUE(OutLines().at(3).starts_with("1 file compressed, 1 failed, 0 skipped; "));
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
}

// A standards-mode page that loses its DOCTYPE with -d.
const std::string StandardsPage = "<!DOCTYPE html>\r\n<p>a  b</p>\r\n";

// The filter writes a page that the document check refuses as it came, and says why on standard
// error; the run still succeeds. Without the check, or without the change, the page is compressed.
TEST_F(CliTest, FilterWritesAPageThatWouldChangeAsItCame)
{
    // -d+ asks to remove the DOCTYPE; the check sees the rendering mode change, so the input comes
    // out unchanged and the reason goes to standard error.
    EXPECT_EQ(Run({"-", "-d+"}, StandardsPage), ExitOk);
    EXPECT_EQ(Out.str(), StandardsPage);
    EXPECT_EQ(Err.str(),
              "brv-cli: left as it was: would change: rendering mode standards -> quirks\n");

    engine::TSwitches removeDocType = settings::DefaultSwitches();
    removeDocType.RemoveDocType = true;
    // --no-verify skips the check, so the output is what the engine gives with RemoveDocType on,
    // and nothing is said.
    EXPECT_EQ(Run({"-", "-d+", "--no-verify"}, StandardsPage), ExitOk);
    EXPECT_EQ(Out.str(), Optimized(StandardsPage, removeDocType));
    EXPECT_EQ(Err.str(), "");

    // With -d- the DOCTYPE stays, the check has nothing to refuse, and the page is compressed.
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
    ASSERT_EQ(lines.size(), 4u);
    // Both sizes are the page's 17 + 13 = 30 bytes, since a skipped page keeps all of them.
    EXPECT_EQ(lines[2],
              "      30 B        30 B  skipped  b.htm  (left as it was: would change: rendering "
              "mode standards -> quirks)");
    // The skipped page is counted apart from compressed and failed ones.
    EXPECT_TRUE(lines[3].starts_with("1 file compressed, 0 failed, 1 skipped; ")) << lines[3];
    EXPECT_EQ(Work.Read("site/b.htm"), StandardsPage);
    EXPECT_NE(Work.Read("site/a.htm"), Page);
}

// A folder whose path passes the system's limit, met by the walk or given as the path itself,
// is a failed row that names it as a folder, and the run ends with exit status 1.
TEST_F(CliTest, AFolderPastThePathLimitIsAFailedRow)
{
    Work.Write("site/a.htm", Page);
    // TDeepFolder makes a folder under site whose path passes the system's limit.
    const batch::test::TDeepFolder deep(Work.Path("site"), Page);
    // The deep folder is met once by the walk from site and once as the given path; both ways end
    // in a failed row.
    for (const std::string& path : {Work.Path("site"), deep.Path}) {
        EXPECT_EQ(Run({path, "-y", "-s+", "-b-", "-m*.htm", "--format=tsv"}), ExitFailedFiles);
        EXPECT_NE(Out.str().find("\tfailed\tcannot list the folder: path too long\n"),
                  std::string::npos);
        // The failure is reported as a row only, not on standard error.
        EXPECT_EQ(Err.str(), "");
    }
}

TEST_F(CliTest, WithoutATerminalOrYesNothingRuns)
{
    Work.Write("site/a.htm", Page);
    // With no terminal for input and no -y the question cannot be asked, so the run is refused and
    // the message points to -y.
    EXPECT_EQ(Run({Work.Path("site")}), ExitUsage);
    EXPECT_NE(Err.str().find("add -y"), std::string::npos);
    EXPECT_TRUE(Out.str().empty());
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
}

TEST_F(CliTest, TheQuestionIsAskedOnTheTerminal)
{
    Work.Write("site/a.htm", Page);
    // With input marked as a terminal the question is asked, and "n" declines it.
    InIsTerminal = true;
    EXPECT_EQ(Run({Work.Path("site"), "-b+"}, "n\n"), ExitDeclined);
    // The question goes to standard error, and -b+ makes it name the backup folder, the folder
    // path with ".bak" added.
    EXPECT_EQ(Err.str(),
              "Compress the files in '" + Work.Path("site") + "'?\nBackup copies go to '" +
                  Work.Path("site") + ".bak'.\n[y/N] ");
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
    // Empty input gives no answer and counts as no.
    EXPECT_EQ(Run({Work.Path("site"), "-b+"}, ""), ExitDeclined); // end of input is no yes
    EXPECT_EQ(Run({Work.Path("site/a.htm"), "-b-"}, "y\n"), ExitOk);
    // For a single file the output is the header, one row and the totals.
    EXPECT_EQ(OutLines().size(), 3u);
    EXPECT_NE(Work.Read("site/a.htm"), Page);
}

TEST_F(CliTest, ProgressGoesToAnErrorTerminalOnly)
{
    Work.Write("site/a.htm", Page);
    Work.Write("site/b.htm", Page);
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk);
    // Without a terminal on standard error no progress is written.
    EXPECT_EQ(Err.str(), "");
    ErrIsTerminal = true;
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), ExitOk);
    // Each progress line starts with a carriage return and a clear-line sequence, then the count
    // and the path.
    EXPECT_NE(Err.str().find("\r\033[K2/2 " + Work.Path("site/b.htm")), std::string::npos);
    // The last clear wipes the progress line before the totals are read.
    EXPECT_TRUE(Err.str().ends_with("\r\033[K"));
}

TEST_F(CliTest, AnInterruptStopsTheRunAndStillShowsTheTotals)
{
    Work.Write("site/a.htm", Page);
    // The signal is marked before the run starts, so no page is processed, and the status is 128 +
    // 15 = 143.
    Interrupted = SIGTERM;
    EXPECT_EQ(Run({Work.Path("site"), "-y"}), 143);
    // The totals come right after the header, with no file rows.
    EXPECT_TRUE(OutLines().at(1).starts_with("0 files compressed"));
    EXPECT_EQ(Work.Read("site/a.htm"), Page);
}

// A path as one word for the shell.
std::string Quoted(const std::string& path)
{
    // Single quotes keep blanks and other shell characters inside one word.
    return "'" + path + "'";
}

// The built program as a whole, on a copy of real pages.
TEST_F(CliTest, WholeProcessRunsTwiceWithBackups)
{
    const fs::path site = Work.Path("pages");
    // The pages are copied so that the run never changes the test data.
    fs::copy(fs::path(BRV_TEST_DATA) / "pages", site, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        // Copied files may keep read-only modes from the data folder, so owner write is added for
        // the run to rewrite them.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    Work.Write("pages/a.htm", Page);
    std::size_t pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        // The pages are counted with the same mask helper and the same masks the command gets.
        pages += batch::MatchesMaskList(entry.path().filename().string(), "*.htm;*.html") ? 1 : 0;
    }
    // Both streams go to out.txt so that a failure shows the whole output.
    const std::string command = Quoted(BRV_CLI_PATH) + " " + Quoted(site.string()) +
                                " -y -b+ '-m*.htm;*.html' --no-verify > " +
                                Quoted(Work.Path("out.txt")) + " 2>&1";
    for (int run = 0; run < 2; ++run) {
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << Work.Read("out.txt");
        const std::string out = Work.Read("out.txt");
        // One row per page plus the header and the totals gives pages + 2 lines.
        EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')), pages + 2);
        EXPECT_NE(out.find("\n" + std::to_string(pages) + " files compressed, 0 failed"),
                  std::string::npos);
    }
    // the second run finds every page compressed: it rewrites nothing and needs no backup
    EXPECT_TRUE(fs::is_directory(site.string() + ".bak"));
    // A second backup folder would have been named with a 1 after it.
    EXPECT_FALSE(fs::exists(site.string() + ".bak1"));
    EXPECT_FALSE(StoreExists());

    // the filter over a pipe gives what the engine gives
    const std::string input = Work.Write("in.html", Page);
    // The filter reads the file through a shell redirect and writes to another file.
    const std::string filter = Quoted(BRV_CLI_PATH) + " - -w -l- < " + Quoted(input) + " > " +
                               Quoted(Work.Path("filtered.html"));
    ASSERT_EQ(std::system(filter.c_str()), 0);
    // These switches mirror -w and -l- in the command.
    engine::TSwitches options = settings::DefaultSwitches();
    options.RemoveWhitespaces = true;
    options.MergeLine = false;
    EXPECT_EQ(Work.Read("filtered.html"), Optimized(Page, options));
}

} // namespace
} // namespace brv::cli
