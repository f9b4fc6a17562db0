#pragma once
// A settings store of its own for each test: XDG_CONFIG_HOME points into a fresh temporary folder
// for the test's lifetime, and the global record and the write gate start clean.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/OptionsIO.h"
#include "settings/Registry.h"

namespace brv::settings::test {

/// Sets or unsets an environment variable and restores it when it goes.
class TEnvOverride
{
public:
    TEnvOverride(const char* name, const char* value)
        : FName(name)
    {
        if (const char* old = std::getenv(name)) {
            FOld = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~TEnvOverride()
    {
        if (FOld) {
            ::setenv(FName.c_str(), FOld->c_str(), 1);
        } else {
            ::unsetenv(FName.c_str());
        }
    }
    TEnvOverride(const TEnvOverride&) = delete;
    TEnvOverride& operator=(const TEnvOverride&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

inline std::filesystem::path MakeTempFolder()
{
    std::string name = (std::filesystem::temp_directory_path() / "brv-settings-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return name;
}

/// The results list's columns, with the widths it starts with.
class TFakeColumns : public IColumnWidths
{
public:
    std::vector<int> Widths;

    explicit TFakeColumns(std::vector<int> widths)
        : Widths(std::move(widths))
    {}
    int Count() const override { return static_cast<int>(Widths.size()); }
    int Width(int column) const override { return Widths.at(static_cast<std::size_t>(column)); }
    void SetWidth(int column, int width) override
    {
        Widths.at(static_cast<std::size_t>(column)) = width;
    }
};

class TStoreTest : public ::testing::Test
{
protected:
    TStoreTest()
        : FConfig(MakeTempFolder())
        , FXdg("XDG_CONFIG_HOME", FConfig.c_str())
    {
        ProgramOptions = TProgramOptions{};
        SetWriteGate(nullptr);
    }
    ~TStoreTest() override
    {
        SetWriteGate(nullptr);
        ProgramOptions = TProgramOptions{};
        std::error_code ec;
        std::filesystem::remove_all(FConfig, ec);
    }

    std::filesystem::path Folder() const { return FConfig / "brevitor"; }
    std::filesystem::path StoreFile() const { return Folder() / "settings.json"; }

    void WriteStoreText(const std::string& text) const
    {
        std::filesystem::create_directories(Folder());
        std::ofstream(StoreFile(), std::ios::binary) << text;
    }

    static std::string ReadText(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string StoreText() const { return ReadText(StoreFile()); }

    /// Replaces the first occurrence of from in the store file by to.
    void ReplaceInStore(const std::string& from, const std::string& to) const
    {
        std::string text = StoreText();
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        WriteStoreText(text);
    }

    /// Names of the files in the store's folder, sorted.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path FConfig;
    TEnvOverride FXdg;
};

} // namespace brv::settings::test
