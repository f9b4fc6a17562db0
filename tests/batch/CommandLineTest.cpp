#include "batch/CommandLine.h"

#include <gtest/gtest.h>

#include "batch/Text.h"
#include "engine/Reduce.h"
#include "settings/OptionTable.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::TTempFolder;

settings::TProgramOptions Stored()
{
    settings::TProgramOptions options;
    options.Switches = {true, true, false, true, true, true, true, "Generator;ProgId"};
    options.MaskValue = "*.htm;*.html";
    options.SubFolders = false;
    options.Backup = true;
    return options;
}

// Every option with a letter is set by its switch, on and off or to a text, and by nothing else.
TEST(ApplySwitches, EachLetterSetsItsOwnOption)
{
    for (const settings::TOptionRow& row : settings::OptionTable) {
        if (row.Letter == '\0') {
            continue;
        }
        SCOPED_TRACE(row.StoredName);
        const std::string letter(1, row.Letter);
        const std::vector<std::string> values = row.Switch != nullptr
                                                    ? std::vector<std::string>{"+", "-"}
                                                    : std::vector<std::string>{"\"a b;c\""};
        for (const std::string& value : values) {
            settings::TProgramOptions options = Stored();
            settings::TProgramOptions expected = options;
            if (row.Switch != nullptr) {
                row.Switch(expected) = value == "+";
            } else {
                row.Text(expected) = "a b;c";
            }
            TCommandLine result;
            ApplySwitches(" -" + letter + value, result, options);
            // the mask and the sub-folder choice go to the controls, not to the stored record
            if (row.StoredName == "MaskValue") {
                EXPECT_EQ(result.MaskText, "a b;c");
                expected.MaskValue = options.MaskValue;
            } else if (row.StoredName == "SubFolders") {
                EXPECT_EQ(result.SubFolders, value == "+");
                expected.SubFolders = options.SubFolders;
            }
            EXPECT_EQ(options, expected);
        }
    }
}

// Every option with a long name is set by "--name", "--name+", "--name-" and "--no-name", in
// either case, and by nothing else: not by a longer word, nor by the name after a single '-'.
TEST(ApplySwitches, EachLongNameSetsItsOwnOption)
{
    struct TLongCase
    {
        std::string_view Before;
        std::string_view After;
        bool Sets;
        bool On;
    };
    const TLongCase cases[] = {
        {" --", "", true, true},
        {" --", "+", true, true},
        {" --", "-", true, false},
        {" --", "s", false, false},
        {" -", "", false, false},
        {" --no-", "", true, false},
        {" --no-", "+", false, false},
    };
    for (const settings::TOptionRow& row : settings::OptionTable) {
        if (row.LongName.empty()) {
            continue;
        }
        SCOPED_TRACE(row.StoredName);
        for (const TLongCase& c : cases) {
            for (const std::string& name : {std::string(row.LongName), UpperAscii(row.LongName)}) {
                const std::string text = std::string(c.Before) + name + std::string(c.After);
                for (const bool stored : {false, true}) {
                    settings::TProgramOptions options = Stored();
                    row.Switch(options) = stored;
                    settings::TProgramOptions expected = options;
                    row.Switch(expected) = c.Sets ? c.On : stored;
                    TCommandLine result;
                    ApplySwitches(text, result, options);
                    EXPECT_EQ(options, expected) << text;
                }
            }
        }
    }
}

// --max turns on every reduction that keeps the document; a switch given beside it still counts.
TEST(ApplyOptimizerSwitches, MaxIsTheBaseThatOtherSwitchesChange)
{
    engine::TSwitches stored = Stored().Switches;
    stored.RemoveQuotes = false;
    engine::TSwitches max = stored;
    ApplyOptimizerSwitches(" --max", max);
    EXPECT_EQ(max, engine::WithMaxReductions(stored));
    EXPECT_FALSE(max.RemoveDocType);
    EXPECT_TRUE(max.RemoveQuotes && max.OptionalEndTags && max.ClassLists);

    engine::TSwitches changed = stored;
    ApplyOptimizerSwitches(" -w- --max --class-lists- -d+", changed);
    engine::TSwitches expected = engine::WithMaxReductions(stored);
    expected.RemoveWhitespaces = false;
    expected.ClassLists = false;
    expected.RemoveDocType = true;
    EXPECT_EQ(changed, expected);
}

TEST(ReadCommandLine, TheTableOfCommandLines)
{
    TTempFolder folder;
    const std::string site = folder.Path("site");
    const std::string mySite = folder.Path("My Site");
    folder.Write("site/a.htm", "");
    folder.Write("My Site/a.htm", "");

    struct TCase
    {
        std::string Name;
        std::string Line; // after the program name
        std::function<void(const TCommandLine&, const settings::TProgramOptions&)> Check;
    };
    const TCase cases[] = {
        {"Empty",
         "",
         [](const TCommandLine& c, const settings::TProgramOptions& o) {
             EXPECT_FALSE(c.CommandLine);
             EXPECT_TRUE(o.Switches.RemoveWhitespaces);
             EXPECT_FALSE(o.Switches.RemoveQuotes);
         }},
        {"FolderAsks",
         site,
         [&](const TCommandLine& c, const settings::TProgramOptions& o) {
             EXPECT_TRUE(c.CommandLine);
             EXPECT_FALSE(c.OptimizeFile);
             EXPECT_EQ(c.FolderText, site);
             EXPECT_FALSE(c.NoConfirm);
             EXPECT_EQ(c.MaskText, "*.htm;*.html");
             EXPECT_TRUE(o.Backup);
         }},
        {"QuotedFolderWithBlank",
         "\"" + mySite + "\" -y -b-",
         [&](const TCommandLine& c, const settings::TProgramOptions& o) {
             EXPECT_EQ(c.FolderText, mySite);
             EXPECT_TRUE(c.NoConfirm);
             EXPECT_FALSE(o.Backup);
         }},
        {"CapitalLetters",
         site + "/a.htm -Y -W-",
         [&](const TCommandLine& c, const settings::TProgramOptions& o) {
             EXPECT_TRUE(c.OptimizeFile);
             EXPECT_EQ(c.FileText, site + "/a.htm");
             EXPECT_TRUE(c.NoConfirm);
             EXPECT_FALSE(o.Switches.RemoveWhitespaces);
             EXPECT_TRUE(o.Switches.MergeLine); // not given: stays as stored
         }},
        {"MaskAndSubFolders",
         site + " -m*.htm;*.shtml -s",
         [](const TCommandLine& c, const settings::TProgramOptions&) {
             EXPECT_EQ(c.MaskText, "*.htm;*.shtml");
             EXPECT_TRUE(c.SubFolders);
         }},
        {"QuotedValueWithBlank",
         site + " -a\"Generator; Author\"",
         [](const TCommandLine&, const settings::TProgramOptions& o) {
             EXPECT_EQ(o.Switches.Metas, "Generator; Author");
         }},
        {"UnknownValueIgnored",
         site + " -x1 -q",
         [](const TCommandLine&, const settings::TProgramOptions& o) {
             EXPECT_TRUE(o.Switches.RemoveQuotes);
         }},
        {"FirstItemIsThePath",
         "-y " + site,
         [](const TCommandLine& c, const settings::TProgramOptions&) {
             EXPECT_TRUE(c.OptimizeFile);
             EXPECT_EQ(c.FileText, "-y");
             EXPECT_FALSE(c.NoConfirm);
         }},
        {"FirstOccurrenceCounts",
         site + " -w+ -w-",
         [](const TCommandLine&, const settings::TProgramOptions& o) {
             EXPECT_TRUE(o.Switches.RemoveWhitespaces);
         }},
        {"MaskFollowedByBlankIsEmpty",
         site + " -m -s",
         [](const TCommandLine& c, const settings::TProgramOptions&) {
             EXPECT_EQ(c.MaskText, "");
             EXPECT_TRUE(c.SubFolders);
         }},
        {"UnclosedQuoteMeansNoPathAndNoSwitch",
         "\"" + site + " -w-",
         [](const TCommandLine& c, const settings::TProgramOptions& o) {
             EXPECT_FALSE(c.CommandLine);
             EXPECT_TRUE(o.Switches.RemoveWhitespaces);
         }},
        {"LongLineIsReadWhole",
         site + " " + std::string(300, ' ') + "-d- -a\"X\"",
         [](const TCommandLine&, const settings::TProgramOptions& o) {
             EXPECT_FALSE(o.Switches.RemoveDocType);
             EXPECT_EQ(o.Switches.Metas, "X");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        settings::TProgramOptions options = Stored();
        c.Check(ReadCommandLine("brv " + c.Line, DiskFileSystem(), options), options);
    }
}

TEST(ReadCommandLine, AQuotedProgramNameEndsAtItsQuote)
{
    TTempFolder folder;
    settings::TProgramOptions options = Stored();
    const TCommandLine c = ReadCommandLine(
        "\"/opt/my tools/brv\" " + folder.Path() + " -y", DiskFileSystem(), options);
    EXPECT_EQ(c.FolderText, folder.Path());
    EXPECT_TRUE(c.NoConfirm);
}

TEST(JoinArguments, ReadsBackAsTheArgumentsWereGiven)
{
    TTempFolder folder;
    folder.Write("My Site/a.htm", "");
    // what a shell passes for: brv-cli "My Site" -a"Generator; Author" -m"*.htm; *.shtml" -y
    const std::vector<std::string> arguments = {"/opt/my tools/brv-cli",
                                                folder.Path("My Site"),
                                                "-aGenerator; Author",
                                                "-m*.htm; *.shtml",
                                                "-y"};
    const std::string line = JoinArguments(arguments);
    EXPECT_EQ(line,
              "\"/opt/my tools/brv-cli\" \"" + folder.Path("My Site") +
                  "\" -a\"Generator; Author\" -m\"*.htm; *.shtml\" -y");
    settings::TProgramOptions options = Stored();
    const TCommandLine c = ReadCommandLine(line, DiskFileSystem(), options);
    EXPECT_EQ(c.FolderText, folder.Path("My Site"));
    EXPECT_EQ(c.MaskText, "*.htm; *.shtml");
    EXPECT_TRUE(c.NoConfirm);
    EXPECT_EQ(options.Switches.Metas, "Generator; Author");

    EXPECT_EQ(SwitchText(std::vector<std::string>{"brv-cli", "-", "-w-", "-aA B"}),
              "-w- -a\"A B\" ");
}

TEST(PathReadBack, RefusesAPathTheLineWouldMisread)
{
    const std::pair<std::string, bool> cases[] = {
        {"/srv/site", true},
        {"/srv/my site", true},
        {"/srv/a\"b", true},
        {"/srv/my \"site\"", false}, // would be read as /srv/my
        {"\"quoted\"", false},       // would be read as quoted
        {"/srv/site\t", false},      // would lose its tab at the end of the line
        {" /srv/site ", true},
    };
    for (const auto& [path, readBack] : cases) {
        SCOPED_TRACE(path);
        const std::vector<std::string> arguments = {"brv-cli", path};
        settings::TProgramOptions options = Stored();
        const TCommandLine c = ReadCommandLine(JoinArguments(arguments), DiskFileSystem(), options);
        EXPECT_EQ(PathReadBack(c, arguments), readBack);
    }
}

TEST(GetSwitch, OnOffValues)
{
    const std::tuple<const char*, bool, bool> cases[] = {
        {"-w+", false, true},
        {"-w-", true, false},
        {"-w", false, true},
        {"-W", false, true},
        {"-w1", false, false},
        {"-w1", true, true},
        {"-x -y", true, true}, // absent: the default
        {"-x -y", false, false},
        {"a-w-", true, true}, // a switch needs a blank before its '-'
    };
    for (const auto& [text, defaultValue, expected] : cases) {
        SCOPED_TRACE(std::string(text) + (defaultValue ? " default on" : " default off"));
        EXPECT_EQ(GetSwitch(text, 'w', defaultValue), expected);
    }
}

TEST(GetSwitchValue, ValuesKeepTheirCase)
{
    EXPECT_EQ(GetSwitchValue(" -A\"Generator; Author\" ", 'a', "d"), "Generator; Author");
    EXPECT_EQ(GetSwitchValue("-mIndex.HTM", 'm', "d"), "Index.HTM");
    EXPECT_EQ(GetSwitchValue("-a\"open", 'a', "d"), ""); // no closing quote
    EXPECT_EQ(GetSwitchValue("-q", 'a', "d"), "d");
}

} // namespace
} // namespace brv::batch
