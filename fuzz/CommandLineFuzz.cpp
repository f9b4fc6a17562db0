// Fuzzes the command-line reader. The input's NUL bytes cut it into arguments, program name
// first. Every run reads the raw bytes as one command line, then joins the arguments as the
// platform's argument list is joined and checks that a path and a first switch value of
// plain text read back exactly as they were given, however long the line is, also after a
// path of any bytes that the hosts accept as read back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/CommandLine.h"
#include "batch/Files.h"
#include "fuzz/Check.h"
#include "settings/OptionTable.h"

namespace {

using namespace brv::batch;
using brv::fuzz::Require;

/// A file system in which nothing exists, so that every path reads back as a file path.
class TEmptyFileSystem : public IFileSystem
{
public:
    std::int64_t FileSize(const std::string&) override { return -1; }
    bool FileExists(const std::string&) override { return false; }
    bool FolderExists(const std::string&) override { return false; }
    bool EntryExists(const std::string&) override { return false; }
    TFolderListing ListFolder(const std::string&) override { return {TFileError::NotFound, {}}; }
    std::optional<TFolderId> FolderIdOf(const std::string&) override { return {}; }
    TReadResult ReadFile(const std::string&) override { return {TFileError::NotFound, {}, {}}; }
    TReplaceResult
    ReplaceFile(const std::string&, std::string_view, const std::optional<TFileStamp>&) override
    {
        return {TFileError::NotFound, false};
    }
    TFileError CreateFolders(const std::string&) override { return TFileError::AccessDenied; }
    TFileError CreateFolder(const std::string&) override { return TFileError::AccessDenied; }
    TFileError RemoveEmptyFolder(const std::string&) override { return TFileError::NotFound; }
    TFileError CopyFile(const std::string&, const std::string&) override
    {
        return TFileError::NotFound;
    }
    TFileError AppendToFile(const std::string&, std::string_view) override
    {
        return TFileError::AccessDenied;
    }
};

brv::settings::TProgramOptions StoredOptions()
{
    brv::settings::TProgramOptions options;
    brv::settings::SetOptionDefaults(options);
    return options;
}

/// True when text survives joining and reading: no double quote, and any byte of 32 or below
/// only together with a blank (the argument is then quoted).
bool ReadsBack(std::string_view text)
{
    if (text.find('"') != std::string_view::npos)
        return false;
    if (text.find(' ') != std::string_view::npos)
        return true;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= 32)
            return false;
    }
    return true;
}

std::vector<std::string> SplitArguments(std::string_view input)
{
    std::vector<std::string> arguments;
    while (true) {
        const std::size_t nul = input.find('\0');
        arguments.emplace_back(input.substr(0, nul));
        if (nul == std::string_view::npos)
            return arguments;
        input.remove_prefix(nul + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    TEmptyFileSystem files;

    brv::settings::TProgramOptions rawOptions = StoredOptions();
    ReadCommandLine(input, files, rawOptions);
    for (const brv::settings::TOptionRow& row : brv::settings::OptionTable) {
        if (row.Letter != '\0')
            GetSwitch(input, row.Letter, GetSwitchValue(input, row.Letter, "") == "+");
    }
    GetSwitch(input, 'y', GetSwitchValue(input, 'y', "") == "+");

    const std::vector<std::string> arguments = SplitArguments(input);
    if (arguments.size() < 2)
        return 0;
    const std::string line = JoinArguments(arguments);
    brv::settings::TProgramOptions options = StoredOptions();
    const TCommandLine result = ReadCommandLine(line, files, options);

    const std::string& path = arguments[1];
    if (ReadsBack(arguments[0]) && !path.empty() && ReadsBack(path)) {
        Require(result.CommandLine, "a path makes an unattended run");
        Require(result.FileText == path, "the path reads back as given");
        Require(result.FolderText.empty(), "a path that names no folder is a file path");
    }
    // Hosts run only when the path read back; then the switches after it must read back too.
    if (!ReadsBack(arguments[0]) || !PathReadBack(result, arguments))
        return 0;

    if (arguments.size() < 3)
        return 0;
    const std::string& first = arguments[2];
    if (first.size() < 2 || first[0] != '-' || !ReadsBack(first.substr(2)))
        return 0;
    if (first[1] == 'a' || first[1] == 'A')
        Require(options.Switches.Metas == first.substr(2), "-a's value reads back");
    if (first[1] == 'm' || first[1] == 'M')
        Require(result.MaskText == first.substr(2), "-m's value reads back");
    return 0;
}
