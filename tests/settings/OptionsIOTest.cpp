#include "settings/OptionsIO.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/Registry.h"
#include "tests/settings/StoreFixture.h"

namespace brv::settings {
namespace {

using test::TFakeColumns;
using test::TStoreTest;

const std::vector<int> DefaultWidths = {150, 130, 70, 70, 50};
const std::vector<int> StoredWidths = {201, 202, 203, 204, 205};

TComboList List(std::vector<std::string> entries)
{
    TComboList list;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list.Slots.at(i) = entries[i];
    }
    return list;
}

// What a first start gives: every non-list field at its default, the default mask in the list.
TProgramOptions Defaults()
{
    TProgramOptions o;
    o.Switches = {true, true, true, true, true, true, false, "Generator;ProgId"}; // DOCTYPE kept
    o.Masks = List({"*.htm;*.html"});
    o.WindowState = 0;
    o.WindowWidth = 630;
    o.WindowHeight = 460;
    o.OpenDialogFilterIndex = 0;
    o.MaskValue = "*.htm;*.html";
    o.SubFolders = true;
    o.OptimizeFile = true;
    o.Backup = true;
    o.Verify = true;
    o.Language = "auto";
    return o;
}

// A record that differs from the defaults in every field, with RemoveMetas and RemoveDocType
// unequal so that their reversed order in the store shows.
TProgramOptions Custom()
{
    TProgramOptions o;
    o.Switches = {false, true, false, true, false, true, false, "Author"};
    o.Files = List({"/w/a.htm", "", "/w/b.htm", "/w/c.htm"});
    o.Masks = List({"*.css", "*.php", "*.htm;*.html", "*.txt"});
    o.Folders = List({"/w", "/x"});
    o.WindowState = 1;
    o.WindowWidth = 800;
    o.WindowHeight = 600;
    o.OpenDialogFilterIndex = 2;
    o.MaskValue = "*.css";
    o.SubFolders = false;
    o.OptimizeFile = false;
    o.Backup = false;
    o.Verify = false;
    o.Language = "en";
    return o;
}

class TOptionsIOTest : public TStoreTest
{
protected:
    // Stores options and the stored column widths as the window's close would.
    static void Store(const TProgramOptions& options)
    {
        ProgramOptions = options;
        const TFakeColumns columns(StoredWidths);
        SaveOptions(&columns);
        ProgramOptions = TProgramOptions{};
    }

    // Changes the stored program key by hand.
    static void Edit(const std::function<void(TRegistry&)>& change)
    {
        TRegistry registry;
        registry.OpenKey("Software\\Brevitor", true);
        change(registry);
    }

    // Loads into the all-zero record and returns the widths the columns end with.
    static std::vector<int> Load()
    {
        ProgramOptions = TProgramOptions{};
        TFakeColumns columns(DefaultWidths);
        LoadOptions(&columns);
        return columns.Widths;
    }
};

void ExpectRecord(const TProgramOptions& actual, const TProgramOptions& expected)
{
    const engine::TSwitches& a = actual.Switches;
    const engine::TSwitches& e = expected.Switches;
    EXPECT_EQ(a.RemoveWhitespaces, e.RemoveWhitespaces);
    EXPECT_EQ(a.MergeLine, e.MergeLine);
    EXPECT_EQ(a.RemoveQuotes, e.RemoveQuotes);
    EXPECT_EQ(a.UseShortTags, e.UseShortTags);
    EXPECT_EQ(a.RemoveComments, e.RemoveComments);
    EXPECT_EQ(a.RemoveMetas, e.RemoveMetas);
    EXPECT_EQ(a.RemoveDocType, e.RemoveDocType);
    EXPECT_EQ(a.Metas, e.Metas);
    EXPECT_EQ(actual.Files, expected.Files);
    EXPECT_EQ(actual.Masks, expected.Masks);
    EXPECT_EQ(actual.Folders, expected.Folders);
    EXPECT_EQ(actual.WindowState, expected.WindowState);
    EXPECT_EQ(actual.WindowWidth, expected.WindowWidth);
    EXPECT_EQ(actual.WindowHeight, expected.WindowHeight);
    EXPECT_EQ(actual.OpenDialogFilterIndex, expected.OpenDialogFilterIndex);
    EXPECT_EQ(actual.MaskValue, expected.MaskValue);
    EXPECT_EQ(actual.SubFolders, expected.SubFolders);
    EXPECT_EQ(actual.OptimizeFile, expected.OptimizeFile);
    EXPECT_EQ(actual.Backup, expected.Backup);
    EXPECT_EQ(actual.Verify, expected.Verify);
    EXPECT_EQ(actual.Language, expected.Language);
}

TEST_F(TOptionsIOTest, FirstStartGivesDefaultsAndWritesNothing)
{
    EXPECT_EQ(Load(), DefaultWidths); // the failing "WindowState" comes before the widths
    ExpectRecord(ProgramOptions, Defaults());
    EXPECT_TRUE(ReadShowAd());
    EXPECT_FALSE(std::filesystem::exists(Folder()));
}

// A first start keeps the DOCTYPE; a stored choice to remove it is read as it was stored.
TEST_F(TOptionsIOTest, DocTypeIsKeptAtFirstAndAStoredChoiceStays)
{
    Load();
    EXPECT_FALSE(ProgramOptions.Switches.RemoveDocType);
    TProgramOptions removing = Defaults();
    removing.Switches.RemoveDocType = true;
    Store(removing);
    Load();
    EXPECT_TRUE(ProgramOptions.Switches.RemoveDocType);
}

TEST_F(TOptionsIOTest, SavedRecordLoadsBackWithColumnWidths)
{
    Store(Custom());
    EXPECT_EQ(Load(), StoredWidths);
    ExpectRecord(ProgramOptions, Custom());

    // Every slot is stored, empty ones as empty texts; one number per column.
    TRegistry registry;
    for (const char* key : {"Files", "Masks", "Folders"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(registry.OpenKey(std::string("\\Software\\Brevitor\\") + key, false));
        for (int slot = 1; slot <= 8; ++slot) {
            EXPECT_THROW(registry.ReadInteger(std::to_string(slot)), TRegistryError) << slot;
        }
        EXPECT_EQ(registry.ReadString("8"), "");
    }
    ASSERT_TRUE(registry.OpenKey("\\Software\\Brevitor\\FileColumns", false));
    EXPECT_EQ(registry.ReadInteger("4"), 205);
    EXPECT_THROW(registry.ReadInteger("5"), TRegistryError);
}

struct TEditCase
{
    const char* Name;
    std::function<void(TRegistry&)> Change;
    bool WidthsRead; // the failing read comes after "FileColumns"
};

const TEditCase DefaultingCases[] = {
    {"WindowStateMissing", [](TRegistry& r) { r.DeleteValue("WindowState"); }, false},
    {"WindowWidthAsText", [](TRegistry& r) { r.WriteString("WindowWidth", "800"); }, false},
    {"WindowHeightMissing", [](TRegistry& r) { r.DeleteValue("WindowHeight"); }, false},
    {"MaskValueAsNumber", [](TRegistry& r) { r.WriteInteger("MaskValue", 1); }, false},
    {"BackupAsText", [](TRegistry& r) { r.WriteString("Backup", "1"); }, false},
    {"FirstSwitchMissing", [](TRegistry& r) { r.DeleteValue("RemoveWhitespaces"); }, true},
    {"LastSwitchAsText", [](TRegistry& r) { r.WriteString("RemoveMetas", "0"); }, true},
    {"MetasAsNumber", [](TRegistry& r) { r.WriteInteger("Metas", 0); }, true},
};

// Any failing read without a fallback of its own sends every non-list field to its default; the
// lists keep what was stored, with the default mask moved to the front, and widths read stay.
TEST_F(TOptionsIOTest, FailingReadSendsRecordToDefaults)
{
    TProgramOptions expected = Defaults();
    expected.Files = Custom().Files;
    expected.Folders = Custom().Folders;
    expected.Masks = List({"*.htm;*.html", "*.css", "*.php", "*.txt"}); // from slot 3 to slot 1
    for (const TEditCase& c : DefaultingCases) {
        SCOPED_TRACE(c.Name);
        Store(Custom());
        Edit(c.Change);
        EXPECT_EQ(Load(), c.WidthsRead ? StoredWidths : DefaultWidths);
        ExpectRecord(ProgramOptions, expected);
    }
}

// A switch of another kind in JSON's own words is no number either.
TEST_F(TOptionsIOTest, SwitchWrittenAsJsonTrueSendsRecordToDefaults)
{
    Store(Custom());
    ReplaceInStore(R"("MergeLine": 1)", R"("MergeLine": true)");
    Load();
    EXPECT_EQ(ProgramOptions.WindowWidth, 630);
    EXPECT_EQ(ProgramOptions.Masks[1], "*.htm;*.html");
}

struct TFallbackCase
{
    const char* Name;
    std::function<void(TRegistry&)> Change;
    std::function<void(TProgramOptions&)> Expect; // applied to Custom()
    std::vector<int> Widths;
};

const TFallbackCase FallbackCases[] = {
    {"FilterIndexMissing",
     [](TRegistry& r) { r.DeleteValue("OpenDialogFilterIndex"); },
     [](TProgramOptions& o) { o.OpenDialogFilterIndex = 0; },
     StoredWidths},
    {"FilterIndexAsText",
     [](TRegistry& r) { r.WriteString("OpenDialogFilterIndex", "2"); },
     [](TProgramOptions& o) { o.OpenDialogFilterIndex = 0; },
     StoredWidths},
    {"MaskValueMissing",
     [](TRegistry& r) { r.DeleteValue("MaskValue"); },
     [](TProgramOptions& o) { o.MaskValue.clear(); },
     StoredWidths},
    // Stores written before the document check existed keep every other option.
    {"VerifyMissing",
     [](TRegistry& r) { r.DeleteValue("Verify"); },
     [](TProgramOptions& o) { o.Verify = true; },
     StoredWidths},
    {"VerifyAsText",
     [](TRegistry& r) { r.WriteString("Verify", "0"); },
     [](TProgramOptions& o) { o.Verify = true; },
     StoredWidths},
    // Stores written before the language choice existed follow the system.
    {"LanguageMissing",
     [](TRegistry& r) { r.DeleteValue("Language"); },
     [](TProgramOptions& o) { o.Language = "auto"; },
     StoredWidths},
    {"LanguageAsNumber",
     [](TRegistry& r) { r.WriteInteger("Language", 1); },
     [](TProgramOptions& o) { o.Language = "auto"; },
     StoredWidths},
    {"MetasMissing",
     [](TRegistry& r) { r.DeleteValue("Metas"); },
     [](TProgramOptions& o) { o.Switches.Metas.clear(); },
     StoredWidths},
    {"NumberInFilesSlot4",
     [](TRegistry& r) {
         r.OpenKey("Files", false);
         r.WriteInteger("4", 7);
     },
     [](TProgramOptions& o) { o.Files[4].clear(); },
     StoredWidths},
    {"MasksSlotMissing",
     [](TRegistry& r) {
         r.OpenKey("Masks", false);
         r.DeleteValue("2");
     },
     [](TProgramOptions& o) { o.Masks[2].clear(); },
     StoredWidths},
    {"WidthsOfColumns0To2Only",
     [](TRegistry& r) {
         r.OpenKey("FileColumns", false);
         r.DeleteValue("3");
         r.DeleteValue("4");
     },
     [](TProgramOptions&) {},
     {201, 202, 203, 70, 50}},
    {"WidthAsText",
     [](TRegistry& r) {
         r.OpenKey("FileColumns", false);
         r.WriteString("1", "99");
     },
     [](TProgramOptions&) {},
     {201, 130, 203, 204, 205}},
};

// These reads fall back alone: the rest of the record keeps its stored values.
TEST_F(TOptionsIOTest, SomeReadsFallBackAlone)
{
    for (const TFallbackCase& c : FallbackCases) {
        SCOPED_TRACE(c.Name);
        Store(Custom());
        Edit(c.Change);
        EXPECT_EQ(Load(), c.Widths);
        TProgramOptions expected = Custom();
        c.Expect(expected);
        ExpectRecord(ProgramOptions, expected);
    }
}

// The window reads its language alone before it loads the record, with the row's fallback.
TEST_F(TOptionsIOTest, OptionTextReadAloneFallsBackAsTheRecordDoes)
{
    EXPECT_EQ(ReadOptionText("Language"), "auto"); // no store yet
    Store(Custom());
    EXPECT_EQ(ReadOptionText("Language"), "en");
    Edit([](TRegistry& r) { r.DeleteValue("Language"); });
    EXPECT_EQ(ReadOptionText("Language"), "auto");
    Edit([](TRegistry& r) { r.WriteInteger("Language", 2); });
    EXPECT_EQ(ReadOptionText("Language"), "auto");
}

TEST_F(TOptionsIOTest, SwitchStoredAs5ReadsTrueAndIsStoredBackAs1)
{
    Store(Custom());
    Edit([](TRegistry& r) { r.WriteInteger("RemoveWhitespaces", 5); });
    Load();
    EXPECT_TRUE(ProgramOptions.Switches.RemoveWhitespaces);
    EXPECT_EQ(ProgramOptions.WindowWidth, 800); // no defaults
    SaveOptions();
    Edit([](TRegistry& r) { EXPECT_EQ(r.ReadInteger("RemoveWhitespaces"), 1); });
}

TEST_F(TOptionsIOTest, WindowStateTakesTheLowByte)
{
    for (const std::int32_t stored : {258, 2, 511, -1}) {
        SCOPED_TRACE(stored);
        Store(Custom());
        Edit([&](TRegistry& r) { r.WriteInteger("WindowState", stored); });
        Load();
        EXPECT_EQ(ProgramOptions.WindowState, static_cast<std::uint8_t>(stored & 0xFF));
        EXPECT_EQ(ProgramOptions.WindowWidth, 800);
    }
}

// The first refused write ends the storing: what came before it is on disk, the old values after.
TEST_F(TOptionsIOTest, RefusedWriteEndsStoringAndKeepsEarlierWrites)
{
    Store(Custom());
    TProgramOptions changed = Defaults();
    changed.Files = List({"/new.htm"});
    changed.WindowState = 2;

    std::vector<std::string> asked;
    SetWriteGate([&](const std::string&, const std::string& name) {
        asked.push_back(name);
        return name != "WindowWidth";
    });
    ProgramOptions = changed;
    SaveOptions();
    SetWriteGate(nullptr);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "WindowWidth"); // nothing was tried after the refusal
    EXPECT_EQ(asked.size(), 3u * 8u + 2u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.json"});

    EXPECT_EQ(Load(), StoredWidths);
    TProgramOptions expected = Custom();
    expected.Files = changed.Files;
    expected.Masks = changed.Masks;
    expected.Folders = changed.Folders;
    expected.WindowState = 2;
    ExpectRecord(ProgramOptions, expected);
}

// Loading never changes the store: keys it creates live in memory only.
TEST_F(TOptionsIOTest, LoadingLeavesTheFileAsItWas)
{
    WriteStoreText(R"({"Software\\Brevitor": {"WindowState": 0}})");
    Load();
    ReadShowAd();
    EXPECT_EQ(StoreText(), R"({"Software\\Brevitor": {"WindowState": 0}})");
    ExpectRecord(ProgramOptions, Defaults());
}

// A store that cannot be parsed loads as a first start and survives under another name.
TEST_F(TOptionsIOTest, CorruptStoreLoadsDefaultsAndIsKeptAside)
{
    const std::string garbage = "{\"Software\\\\Brevitor\": {\"WindowWidth\": 8";
    WriteStoreText(garbage);
    Load();
    ExpectRecord(ProgramOptions, Defaults());
    EXPECT_EQ(StoreText(), garbage);

    ProgramOptions = Custom();
    SaveOptions();
    const std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(ReadText(Folder() / entries[1]), garbage);
    Load();
    ExpectRecord(ProgramOptions, Custom());
}

struct TShowAdCase
{
    const char* Name;
    const char* Stored; // the program key's "ShowAd" in the file; nullptr for none
    bool Expected;
};

const TShowAdCase ShowAdCases[] = {
    {"Missing", nullptr, true},
    {"Zero", "0", false},
    {"One", "1", true},
    {"Five", "5", true},
    {"Text", R"("0")", true},
};

TEST_F(TOptionsIOTest, ReadShowAdIsTrueUnlessAStoredNumberSaysNo)
{
    for (const TShowAdCase& c : ShowAdCases) {
        SCOPED_TRACE(c.Name);
        WriteStoreText(c.Stored
                           ? std::string(R"({"Software\\Brevitor": {"ShowAd": )") + c.Stored + "}}"
                           : "{}");
        EXPECT_EQ(ReadShowAd(), c.Expected);
    }
    WriteStoreText(R"({"Software\\Brevitor": {"ShowAd": 0}})");
    ProgramOptions = Custom();
    SaveOptions(); // the program never writes "ShowAd"
    EXPECT_FALSE(ReadShowAd());
}

} // namespace
} // namespace brv::settings
