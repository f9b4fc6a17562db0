/*
 * Tests how command-line arguments become options and a run request. ReadArguments turns an
 * argument list into either the given arguments or an error naming the problem and the argument at
 * fault. ApplyGivenSwitches then lays the given switches over a set of program options, and
 * RequestOfArguments builds the run request from the arguments, the file system and those options.
 * The option tests walk settings::OptionTable, so every row with a letter or long name is checked
 * without being listed here. Every comparison starts from Stored(), a fixed set of options.
 */
#include "batch/CommandLine.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/Reduce.h"
#include "settings/OptionTable.h"
#include "tests/batch/BatchTestSupport.h"
#include "text/Ascii.h"

namespace brv::batch {
namespace {

using test::TTempFolder;
using TArgs = std::vector<std::string>;

// A fixed starting point whose values differ in places from a switch's effect: one reduction off,
// backups on and sub-folders off. That way a switch that takes effect always shows in the result.
settings::TProgramOptions Stored()
{
    settings::TProgramOptions options;
    options.Switches = {true, true, false, true, true, true, true, "Generator;ProgId"};
    options.MaskValue = "*.htm;*.html";
    options.SubFolders = false;
    options.Backup = true;
    return options;
}

// The options after the arguments' switches, starting from Stored().
settings::TProgramOptions Applied(const TArgs& arguments)
{
    const TArgumentReading reading = ReadArguments(arguments, TArgumentHost::Cli);
    // The message is streamed only when the check fails, so Error is dereferenced only when it
    // holds a value.
    EXPECT_FALSE(reading.Error) << reading.Error->Argument;
    settings::TProgramOptions options = Stored();
    // The switches are applied to a copy of Stored(), so each call starts from the same options.
    ApplyGivenSwitches(reading.Arguments, options);
    return options;
}

// Every option with a letter is set by its switch, on and off or to a text, in either case, and
// by nothing else.
TEST(ReadArguments, EachLetterSetsItsOwnOption)
{
    for (const settings::TOptionRow& row : settings::OptionTable) {
        // Rows without a letter can only be set by a long name; the next test covers those.
        if (row.Letter == '\0') {
            continue;
        }
        SCOPED_TRACE(row.StoredName);
        const std::vector<std::string> values =
            row.Switch != nullptr ? TArgs{"+", "-", ""} : TArgs{"a \"b\";c", ""};
        for (const std::string& value : values) {
            // Each letter is tried as given and in upper case, e.g. 'w' and 'W'.
            for (const char letter : {row.Letter, static_cast<char>(row.Letter - 'a' + 'A')}) {
                settings::TProgramOptions expected = Stored();
                if (row.Switch != nullptr) {
                    // Only "-" turns a switch off; "+" and a bare letter both turn it on.
                    row.Switch(expected) = value != "-";
                } else {
                    row.Text(expected) = value;
                }
                // Only the row's own field differs from Stored(), so comparing the whole options
                // also proves that nothing else moved. For example, "-w-" must change one field
                // and no other.
                EXPECT_EQ(Applied({"site", std::string{'-', letter} + value}), expected) << value;
            }
        }
    }
}

// Every option with a long name is set by "--name", "--name+" and "--name-", in either case.
TEST(ReadArguments, EachLongNameSetsItsOwnOption)
{
    for (const settings::TOptionRow& row : settings::OptionTable) {
        if (row.LongName.empty()) {
            continue;
        }
        SCOPED_TRACE(row.StoredName);
        for (const std::string& name :
             {std::string(row.LongName), text::UpperAscii(row.LongName)}) {
            for (const auto& [sign, on] : {std::pair{"", true}, {"+", true}, {"-", false}}) {
                // Both stored values are tried, so a result cannot pass just by leaving the option
                // as it was.
                for (const bool stored : {false, true}) {
                    settings::TProgramOptions start = Stored();
                    // Every row with a long name is used through Switch here, so each such row
                    // must have one.
                    row.Switch(start) = stored;
                    const TArgumentReading reading =
                        ReadArguments(TArgs{"--" + name + sign}, TArgumentHost::Cli);
                    ASSERT_FALSE(reading.Error);
                    ApplyGivenSwitches(reading.Arguments, start);
                    EXPECT_EQ(row.Switch(start), on) << name << sign;
                }
            }
        }
    }
}

// --max turns on every reduction that keeps the document; a switch given beside it still counts.
TEST(ReadArguments, MaxIsTheBaseThatOtherSwitchesChange)
{
    settings::TProgramOptions expected = Stored();
    // The expected options are what WithMaxReductions makes of the stored switches, with nothing
    // else changed.
    expected.Switches = engine::WithMaxReductions(expected.Switches);
    EXPECT_EQ(Applied({"--max"}), expected);
    // --max leaves the document type alone, since removing it does not keep the document.
    EXPECT_FALSE(expected.Switches.RemoveDocType);

    // A switch beside --max wins whatever its place. "-w-" comes before "--max" and still keeps
    // whitespace removal off, and "-d+" adds what --max leaves out.
    expected.Switches.RemoveWhitespaces = false;
    expected.Switches.ClassLists = false;
    expected.Switches.RemoveDocType = true;
    EXPECT_EQ(Applied({"-w-", "--max", "--class-lists-", "-d+"}), expected);
}

// What each argument list asks for, or the argument at fault: nothing at fault is passed by.
TEST(ReadArguments, TheTableOfArgumentLists)
{
    struct TCase
    {
        TArgs Arguments;
        TArgumentHost Host;
        // A case with a Check must read without error. A case without one must fail with Problem,
        // naming AtFault as the argument at fault.
        std::function<void(const TArguments&)> Check; // none: an error is expected
        TArgumentProblem Problem = TArgumentProblem::UnknownOption;
        std::string AtFault = {};
    };
    // Builds a check that compares only the path.
    const auto path = [](std::string expected) {
        return [expected](const TArguments& a) { EXPECT_EQ(a.Path, expected); };
    };
    const auto cli = TArgumentHost::Cli;
    const auto window = TArgumentHost::Window;
    const TCase cases[] = {
        // unknown options after the path, before it, between switches, alone: never ignored
        {{"site", "--dry-run", "-y"},
         cli,
         [](const TArguments& a) {
             EXPECT_TRUE(a.DryRun && a.NoConfirm);
             EXPECT_EQ(a.Path, "site");
         }},
        {{"site", "-y", "-n"}, cli, [](const TArguments& a) { EXPECT_TRUE(a.DryRun); }},
        {{"site", "-x"}, cli, nullptr, TArgumentProblem::UnknownOption, "-x"},
        {{"-x", "site"}, cli, nullptr, TArgumentProblem::UnknownOption, "-x"},
        {{"site", "-y", "--dry-rum", "-s"},
         cli,
         nullptr,
         TArgumentProblem::UnknownOption,
         "--dry-rum"},
        {{"site", "--max=1"}, cli, nullptr, TArgumentProblem::UnknownOption, "--max=1"},
        {{"site", "--short-doctypes"},
         cli,
         nullptr,
         TArgumentProblem::UnknownOption,
         "--short-doctypes"},
        {{"site", "-w*"}, cli, nullptr, TArgumentProblem::BadValue, "-w*"},
        {{"site", "-ys"}, cli, nullptr, TArgumentProblem::BadValue, "-ys"},
        {{"site", "other"}, cli, nullptr, TArgumentProblem::ExtraPath, "other"},
        // the window takes brv-cli's own options nowhere
        {{"site", "--dry-run"}, window, nullptr, TArgumentProblem::UnknownOption, "--dry-run"},
        {{"site", "-n"}, window, nullptr, TArgumentProblem::UnknownOption, "-n"},
        // --help anywhere is help: nothing runs and nothing is asked
        {{"site", "--help"}, cli, [](const TArguments& a) { EXPECT_TRUE(a.Help); }},
        {{"--help"}, window, [](const TArguments& a) { EXPECT_TRUE(a.Help && !a.Path); }},
        {{"--version"}, window, [](const TArguments& a) { EXPECT_TRUE(a.Version); }},
        // one argument, one value: a blank inside -a is part of the META names, not a new switch
        {{"site", "-y", "-aGenerator -m*.txt"},
         cli,
         [](const TArguments& a) {
             // Everything after "-a" is one value, so "-m*.txt" inside it never becomes a switch
             // of its own.
             ASSERT_EQ(a.Switches.size(), 1U);
             EXPECT_EQ(a.Switches[0].Row->Letter, 'a');
             EXPECT_EQ(a.Switches[0].Value, "Generator -m*.txt");
         }},
        {{"site", "-m*.htm;*.shtml", "-M*.txt"},
         cli,
         [](const TArguments& a) {
             ASSERT_EQ(a.Switches.size(), 1U); // the first of two counts
             EXPECT_EQ(a.Switches[0].Value, "*.htm;*.shtml");
         }},
        {{"site", "-y-", "-y"}, cli, [](const TArguments& a) { EXPECT_FALSE(a.NoConfirm); }},
        // names Linux allows, given as they are
        {{"q\"  dir"}, cli, path("q\"  dir")},
        {{"\"unclosed"}, cli, path("\"unclosed")},
        {{"line\nbreak\t"}, cli, path("line\nbreak\t")},
        {{" blank "}, cli, path(" blank ")},
        {{"--", "-y"}, cli, path("-y")},
        {{"-y", "--", "--help"},
         cli,
         [](const TArguments& a) {
             // After "--" every argument is a path, so "--help" here is neither help nor an
             // option.
             EXPECT_EQ(a.Path, "--help");
             EXPECT_TRUE(a.NoConfirm && !a.Help);
         }},
        {{"-"}, cli, [](const TArguments& a) { EXPECT_TRUE(a.IsFilter()); }},
        // the window's first argument is always the path; an empty one means no run
        {{"-reverse"}, window, path("-reverse")},
        {{"-y", "site"}, window, nullptr, TArgumentProblem::ExtraPath, "site"},
        {{"", "-y"}, window, [](const TArguments& a) { EXPECT_FALSE(a.Path || a.NoConfirm); }},
        {{"site", "-y", "-s-", "--max"},
         window,
         [](const TArguments& a) {
             // In the window, arguments after the path are switches, and --max is accepted there.
             EXPECT_TRUE(a.NoConfirm && a.Max);
             EXPECT_EQ(a.Path, "site");
         }},
        // brv-cli's own options in their forms
        {{"-j3", "site"}, cli, [](const TArguments& a) { EXPECT_EQ(a.Jobs, 3); }},
        {{"site", "-j", "3"}, cli, [](const TArguments& a) { EXPECT_EQ(a.Jobs, 3); }},
        {{"site", "--jobs=1024"}, cli, [](const TArguments& a) { EXPECT_EQ(a.Jobs, 1024); }},
        {{"site", "--jobs", "0"}, cli, nullptr, TArgumentProblem::BadValue, "--jobs 0"},
        {{"site", "-j+2"}, cli, nullptr, TArgumentProblem::BadValue, "-j+2"},
        {{"site", "-j"}, cli, nullptr, TArgumentProblem::MissingValue, "-j"},
        {{"site", "-o", "-y"},
         cli,
         [](const TArguments& a) {
             EXPECT_EQ(a.OutputFolder, "-y"); // a value is taken as it is
             EXPECT_FALSE(a.NoConfirm);
         }},
        {{"site", "--output=out dir"},
         cli,
         [](const TArguments& a) { EXPECT_EQ(a.OutputFolder, "out dir"); }},
        {{"site", "--output="}, cli, nullptr, TArgumentProblem::BadValue, "--output="},
        {{"site", "--format", "json"},
         cli,
         [](const TArguments& a) { EXPECT_EQ(a.Format, TOutputFormat::Json); }},
        {{"site", "--format=xml"}, cli, nullptr, TArgumentProblem::BadValue, "--format=xml"},
        {{"site", "--dry-run=yes"}, cli, nullptr, TArgumentProblem::BadValue, "--dry-run=yes"},
        {{"--use-settings", "site"}, cli, [](const TArguments& a) { EXPECT_TRUE(a.UseSettings); }},
        {{"site", "--no-verify"},
         cli,
         [](const TArguments& a) {
             // "--no-verify" reads as the verify row with the value "-".
             ASSERT_EQ(a.Switches.size(), 1U);
             EXPECT_EQ(a.Switches[0].Row->LongName, "verify");
             EXPECT_EQ(a.Switches[0].Value, "-");
         }},
        {{"site", "--no-max"}, cli, nullptr, TArgumentProblem::UnknownOption, "--no-max"},
        {{"--restore", "-y", "site.bak", "--force"},
         cli,
         [](const TArguments& a) {
             // Restore takes the path and the switches in any order around it.
             EXPECT_TRUE(a.Restore && a.Force && a.NoConfirm);
             EXPECT_EQ(a.Path, "site.bak");
         }},
    };
    for (const TCase& c : cases) {
        std::string trace;
        // Brackets around each argument keep blanks, empty arguments and line breaks visible in
        // the trace.
        for (const std::string& argument : c.Arguments) {
            trace += "[" + argument + "]";
        }
        SCOPED_TRACE(trace);
        const TArgumentReading reading = ReadArguments(c.Arguments, c.Host);
        if (c.Check) {
            // The message dereferences Error only when this check fails, that is, when Error is
            // set.
            ASSERT_FALSE(reading.Error) << reading.Error->Argument;
            c.Check(reading.Arguments);
        } else {
            // ASSERT stops the case here, so Error is never dereferenced when it is empty.
            ASSERT_TRUE(reading.Error);
            EXPECT_EQ(reading.Error->Problem, c.Problem);
            EXPECT_EQ(reading.Error->Argument, c.AtFault);
        }
    }
}

// A path is a folder run when it names a folder; the mask and the sub-folder choice go to the
// host's controls and leave the options as they were.
TEST(RequestOfArguments, FolderOrFileAndTheRunsOwnMaskAndSubFolders)
{
    TTempFolder folder;
    // A folder name with a quote and blanks, passed as one argument without quoting.
    folder.Write("my \"site\"/a.htm", "");
    settings::TProgramOptions options = Stored();
    const TArgumentReading reading = ReadArguments(
        TArgs{folder.Path("my \"site\""), "-y", "-m*.shtml", "-s", "-b-"}, TArgumentHost::Cli);
    const std::optional<TRunRequest> c =
        RequestOfArguments(reading.Arguments, DiskFileSystem(), options);
    ASSERT_TRUE(c);
    // -y reaches the arguments; -s and the folder path reach the request.
    EXPECT_TRUE(reading.Arguments.NoConfirm && c->SubFolders && !c->OptimizeFile);
    EXPECT_EQ(c->Path, folder.Path("my \"site\""));
    EXPECT_EQ(c->Masks, "*.shtml");
    EXPECT_FALSE(c->Backup);
    // The mask and the sub-folder choice go only to the request; the options keep their stored
    // values.
    EXPECT_EQ(options.MaskValue, "*.htm;*.html");
    EXPECT_FALSE(options.SubFolders);
    // Unlike the mask, the backup switch does change the options: Stored() had backups on, and
    // "-b-" turned them off.
    EXPECT_FALSE(options.Backup);

    const std::optional<TRunRequest> file = RequestOfArguments(
        ReadArguments(TArgs{folder.Path("my \"site\"/a.htm")}, TArgumentHost::Cli).Arguments,
        DiskFileSystem(),
        options);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->OptimizeFile);
    EXPECT_EQ(file->Path, folder.Path("my \"site\"/a.htm"));
    // A file run without -m takes its mask from the options.
    EXPECT_EQ(file->Masks, "*.htm;*.html");
    // Empty arguments give no request.
    EXPECT_FALSE(RequestOfArguments({}, DiskFileSystem(), options));
}

} // namespace
} // namespace brv::batch
