// Fuzzes the settings reader with the bytes of the user's settings file. Every run checks the
// promises the store makes to its user: loading never fails and never changes the file, what
// is saved loads back as it was, and a file that cannot be parsed is kept, not destroyed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unistd.h>

#include "fuzz/Check.h"
#include "settings/OptionsIO.h"

namespace {

namespace fs = std::filesystem;
using brv::fuzz::Require;
using brv::settings::ProgramOptions;
using brv::settings::TProgramOptions;

/// A private configuration folder, in memory when the system has one: saving flushes each value.
const fs::path& ConfigFolder()
{
    static const fs::path folder = [] {
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
        fs::path result = base / ("brv-settings-fuzz-" + std::to_string(getpid()));
        setenv("XDG_CONFIG_HOME", result.c_str(), 1);
        return result;
    }();
    static const bool cleanUp = std::atexit([] { fs::remove_all(ConfigFolder()); }) == 0;
    (void)cleanUp;
    return folder;
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SomeFileHolds(const fs::path& folder, std::string_view bytes)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && ReadAll(entry.path()) == bytes)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path& folder = ConfigFolder();
    fs::remove_all(folder);
    const fs::path file = brv::settings::SettingsFilePath();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(size));

    ProgramOptions = TProgramOptions{};
    brv::settings::LoadOptions();
    brv::settings::ReadShowAd();
    Require(ReadAll(file) == input, "loading leaves the file as it was");

    const TProgramOptions loaded = ProgramOptions;
    brv::settings::SaveOptions();
    if (!nlohmann::json::accept(input.begin(), input.end()))
        Require(SomeFileHolds(folder, input), "a file that cannot be parsed is kept");
    ProgramOptions = TProgramOptions{};
    brv::settings::LoadOptions();
    Require(ProgramOptions == loaded, "what is saved loads back as it was");
    return 0;
}
