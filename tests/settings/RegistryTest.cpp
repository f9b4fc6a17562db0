#include "settings/Registry.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/settings/StoreFixture.h"

namespace brv::settings {
namespace {

using test::TStoreTest;

using TRegistryTest = TStoreTest;

struct TKindCase
{
    const char* Name;
    const char* Stored; // the value as the file holds it; nullptr for a missing value
    std::optional<std::string> AsText;
    std::optional<std::int32_t> AsNumber;
};

const TKindCase KindCases[] = {
    {"Text", R"("abc")", "abc", std::nullopt},
    {"EmptyText", R"("")", "", std::nullopt},
    {"TextEndsAtNul", R"("a\u0000b")", "a", std::nullopt},
    {"Missing", nullptr, "", std::nullopt},
    {"Number", "5", std::nullopt, 5},
    {"Zero", "0", std::nullopt, 0},
    {"Smallest", "-2147483648", std::nullopt, -2147483647 - 1},
    {"Largest", "2147483647", std::nullopt, 2147483647},
    {"TooLarge", "2147483648", std::nullopt, std::nullopt},
    {"TooSmall", "-2147483649", std::nullopt, std::nullopt},
    {"Fraction", "1.0", std::nullopt, std::nullopt},
    {"JsonTrue", "true", std::nullopt, std::nullopt},
    {"Null", "null", std::nullopt, std::nullopt},
    {"Array", "[1]", std::nullopt, std::nullopt},
    {"Object", R"({"1": 1})", std::nullopt, std::nullopt},
};

// Text and number are different kinds; anything else the file holds is of a third kind.
TEST_F(TRegistryTest, ReadsEachKindOnlyAsItself)
{
    for (const TKindCase& c : KindCases) {
        SCOPED_TRACE(c.Name);
        WriteStoreText(c.Stored ? std::string(R"({"K": {"v": )") + c.Stored + "}}"
                                : R"({"K": {}})");
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("K", false));
        if (c.AsText) {
            EXPECT_EQ(registry.ReadString("v"), *c.AsText);
        } else {
            EXPECT_THROW(registry.ReadString("v"), TRegistryError);
        }
        if (c.AsNumber) {
            EXPECT_EQ(registry.ReadInteger("v"), *c.AsNumber);
            EXPECT_EQ(registry.ReadBool("v"), *c.AsNumber != 0);
        } else {
            EXPECT_THROW(registry.ReadInteger("v"), TRegistryError);
            EXPECT_THROW(registry.ReadBool("v"), TRegistryError);
        }
    }
}

TEST_F(TRegistryTest, OpensKeysFromRootOrCurrentKey)
{
    TRegistry registry;
    EXPECT_EQ(registry.CurrentPath(), "");
    EXPECT_FALSE(registry.OpenKey("Software", false));
    EXPECT_TRUE(registry.OpenKey("Software", true));
    EXPECT_TRUE(registry.OpenKey("Brevitor", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Brevitor");
    EXPECT_TRUE(registry.OpenKey("Files", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Brevitor\\Files");

    EXPECT_FALSE(registry.OpenKey("\\Software\\Other", false)); // a failed open keeps the key
    EXPECT_EQ(registry.CurrentPath(), "Software\\Brevitor\\Files");
    EXPECT_TRUE(registry.OpenKey("\\Software\\Brevitor", false));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Brevitor");
    EXPECT_TRUE(registry.OpenKey("\\Software", false)); // exists because it holds a key
    EXPECT_TRUE(registry.OpenKey("\\", false));
    EXPECT_EQ(registry.CurrentPath(), "");

    registry.OpenKey("Software\\Brevitor\\", false);
    EXPECT_EQ(registry.CurrentPath(), "Software\\Brevitor");
    registry.CloseKey();
    EXPECT_EQ(registry.CurrentPath(), "");
}

// Creating keys and reading leave the disk alone; only a write creates the file.
TEST_F(TRegistryTest, OnlyAWriteCreatesTheFile)
{
    {
        TRegistry registry;
        registry.OpenKey("Software\\Brevitor\\Files", true);
        EXPECT_EQ(registry.ReadString("1"), "");
        EXPECT_THROW(registry.ReadInteger("1"), TRegistryError);
        EXPECT_EQ(registry.FileName(), StoreFile());
    }
    EXPECT_FALSE(std::filesystem::exists(Folder()));

    {
        TRegistry registry;
        registry.OpenKey("Software\\Brevitor", true);
        registry.OpenKey("Files", true);
        registry.OpenKey("\\Software\\Brevitor", true);
        registry.WriteString("MaskValue", "*.htm");
        registry.WriteInteger("WindowWidth", -7);
        registry.WriteBool("Backup", true);
        registry.WriteBool("SubFolders", false);
        EXPECT_FALSE(std::filesystem::exists(StoreFile())); // written when the key is closed
        registry.CloseKey();
        EXPECT_TRUE(std::filesystem::exists(StoreFile()));
    }
    EXPECT_EQ(StoreText(), R"({
  "Software\\Brevitor": {
    "Backup": 1,
    "MaskValue": "*.htm",
    "SubFolders": 0,
    "WindowWidth": -7
  },
  "Software\\Brevitor\\Files": {}
}
)");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.json"}); // no temporary left

    TRegistry again;
    ASSERT_TRUE(again.OpenKey("Software\\Brevitor\\Files", false));
    again.OpenKey("\\Software\\Brevitor", false);
    EXPECT_EQ(again.ReadString("MaskValue"), "*.htm");
    EXPECT_EQ(again.ReadInteger("WindowWidth"), -7);
    EXPECT_EQ(again.ReadInteger("Backup"), 1);
    EXPECT_THROW(again.ReadString("Backup"), TRegistryError);
}

// Keys and values the program does not know survive its writes, whatever their kind.
TEST_F(TRegistryTest, WritesKeepWhatTheProgramDoesNotKnow)
{
    WriteStoreText(
        R"({"Other\\Tool": {"list": [1, 2], "on": true}, "Software\\Brevitor": {"x": 1.5}})");
    {
        TRegistry registry;
        registry.OpenKey("Software\\Brevitor", true);
        registry.WriteInteger("x", 2);
    }
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Other\\Tool", false));
    EXPECT_THROW(registry.ReadInteger("on"), TRegistryError);
    EXPECT_NE(StoreText().find(R"("list": [)"), std::string::npos);
    EXPECT_NE(StoreText().find(R"("on": true)"), std::string::npos);
}

// A refused write fails and changes nothing; the writes before it still reach the file.
TEST_F(TRegistryTest, RefusedWriteChangesNothingAndEarlierWritesAreKept)
{
    int asked = 0;
    {
        TRegistry registry;
        registry.OpenKey("K", true);
        registry.WriteInteger("a", 1);
        SetWriteGate([&](const std::string& key, const std::string& name) {
            ++asked;
            EXPECT_EQ(key, "K");
            EXPECT_TRUE(name == "a" || name == "b");
            return false;
        });
        EXPECT_THROW(registry.WriteInteger("a", 2), TRegistryError);
        EXPECT_THROW(registry.WriteString("b", "new"), TRegistryError);
        EXPECT_THROW(registry.DeleteValue("a"), TRegistryError);
        EXPECT_EQ(registry.ReadInteger("a"), 1);
        EXPECT_EQ(registry.ReadString("b"), "");
    }
    EXPECT_EQ(asked, 3);
    SetWriteGate(nullptr);
    TRegistry reread;
    ASSERT_TRUE(reread.OpenKey("K", false));
    EXPECT_EQ(reread.ReadInteger("a"), 1);
    EXPECT_EQ(reread.ReadString("b"), "");
}

// A file that cannot be replaced makes CloseKey fail; releasing the store stays quiet.
TEST_F(TRegistryTest, FileThatCannotBeWrittenFailsOnClose)
{
    std::filesystem::create_directories(Folder().parent_path());
    std::ofstream(Folder()) << "a file where the folder belongs";
    TRegistry registry;
    registry.OpenKey("K", true);
    registry.WriteInteger("a", 1);
    EXPECT_THROW(registry.CloseKey(), TRegistryError);
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder()));
}

struct TCorruptCase
{
    const char* Name;
    const char* Text;
};

const TCorruptCase CorruptCases[] = {
    {"NotJson", "{\"Software\\\\Brevitor\": {\"WindowWidth\": 630,"},
    {"Empty", ""},
    {"NotAnObject", "[1, 2]"},
    {"KeyNotAnObject", R"({"Software\\Brevitor": 5})"},
    {"NotUtf8", "{\"K\": {\"v\": \"\xff\"}}"},
};

// An unparsable file reads as an empty store, stays as it is while only read, and is kept
// aside under another name before the first write puts a new store in its place.
TEST_F(TRegistryTest, CorruptFileIsKeptAsideBeforeTheFirstWrite)
{
    for (const TCorruptCase& c : CorruptCases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Folder());
        WriteStoreText(c.Text);
        {
            TRegistry registry;
            EXPECT_FALSE(registry.OpenKey("Software\\Brevitor", false));
            registry.OpenKey("K", true);
            EXPECT_EQ(StoreText(), c.Text);
            registry.WriteInteger("v", 1);
            registry.CloseKey();
            registry.OpenKey("K", false);
            registry.WriteInteger("w", 2); // one file kept aside, not one per replacement
        }
        const std::vector<std::string> entries = FolderEntries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], "settings.json");
        EXPECT_EQ(entries[1].rfind("settings.json.corrupt-", 0), 0u) << entries[1];
        EXPECT_EQ(ReadText(Folder() / entries[1]), c.Text);
        EXPECT_EQ(StoreText(), "{\n  \"K\": {\n    \"v\": 1,\n    \"w\": 2\n  }\n}\n");
    }
}

// A file that exists but cannot be read is never replaced by a store made without it.
TEST_F(TRegistryTest, UnreadableFileRefusesWrites)
{
    std::filesystem::create_directories(StoreFile());
    TRegistry registry;
    registry.OpenKey("K", true);
    EXPECT_EQ(registry.ReadString("v"), "");
    EXPECT_THROW(registry.WriteString("v", "x"), TRegistryError);
    EXPECT_TRUE(std::filesystem::is_directory(StoreFile()));
}

// A settings file that is not a regular file of a sane size (a pipe that would hold the program,
// a device read without end, a huge file) is not read: the store is empty at once, says why,
// and never writes over the file.
TEST_F(TRegistryTest, OnlyARegularFileOfASaneSizeIsRead)
{
    namespace fs = std::filesystem;
    struct TCase
    {
        const char* Name;
        void (*Make)(const fs::path& file);
        TStoreProblem Problem;
    };
    const TCase cases[] = {
        {"Pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, TStoreProblem::NotAFile},
        {"LinkToAPipe",
         [](const fs::path& f) {
             ::mkfifo((f.string() + ".pipe").c_str(), 0600);
             fs::create_symlink(f.string() + ".pipe", f);
         },
         TStoreProblem::NotAFile},
        {"LinkToDevZero",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         TStoreProblem::NotAFile},
        {"Folder", [](const fs::path& f) { fs::create_directory(f); }, TStoreProblem::NotAFile},
        {"LargerThan16MB",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"K": {"v": "x"}})";
             fs::resize_file(f, MaxStoreSize + 1);
         },
         TStoreProblem::TooLarge},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        c.Make(StoreFile());
        const fs::file_status before = fs::symlink_status(StoreFile());
        {
            TRegistry registry;
            EXPECT_EQ(registry.Problem(), c.Problem);
            registry.OpenKey("K", true);
            EXPECT_EQ(registry.ReadString("v"), "");
            EXPECT_THROW(registry.WriteString("v", "x"), TRegistryError);
        }
        EXPECT_EQ(fs::symlink_status(StoreFile()).type(), before.type());
    }
}

// Texts that are not UTF-8 are still stored, with U+FFFD for the stray bytes, rather than
// refused: a refused write would end the storing of everything after it.
TEST_F(TRegistryTest, TextThatIsNotUtf8IsStoredWithReplacementCharacters)
{
    {
        TRegistry registry;
        registry.OpenKey("K", true);
        registry.WriteString("v",
                             "a\xff"
                             "b");
        registry.WriteInteger("after", 1);
    }
    TRegistry registry;
    registry.OpenKey("K", false);
    EXPECT_EQ(registry.ReadString("v"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(registry.ReadInteger("after"), 1);
}

TEST(SettingsFilePath, FollowsXdgConfigHomeElseHome)
{
    using test::TEnvOverride;
    TEnvOverride home("HOME", "/home/someone");
    {
        TEnvOverride xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(SettingsFilePath(), "/cfg/brevitor/settings.json");
    }
    {
        TEnvOverride xdg("XDG_CONFIG_HOME", "relative/cfg"); // not absolute: ignored
        EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/brevitor/settings.json");
    }
    {
        TEnvOverride xdg("XDG_CONFIG_HOME", "");
        EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/brevitor/settings.json");
    }
    {
        TEnvOverride xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/brevitor/settings.json");
    }
}

} // namespace
} // namespace brv::settings
