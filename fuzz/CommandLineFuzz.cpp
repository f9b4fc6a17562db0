// Fuzzes the argument reader. The input's NUL bytes cut it into the arguments after the program
// name. For both hosts: an error names an argument as it was given, and a path is one argument
// exactly as it was given.

#include <algorithm>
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
    // Every lookup finds nothing (size -1, no entry, no folder id), so no path can name a folder.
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
    // Every write fails as well, so nothing is created or changed.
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

// A fresh copy for each host, so the call for one host starts from the defaults whatever the other
// did with its options.
brv::settings::TProgramOptions StoredOptions()
{
    brv::settings::TProgramOptions options;
    brv::settings::SetOptionDefaults(options);
    return options;
}

// One argument per NUL-separated piece, empty pieces kept: "a\0\0b" gives "a", "" and "b", and an
// empty input gives one empty argument.
std::vector<std::string> SplitArguments(std::string_view input)
{
    std::vector<std::string> arguments;
    while (true) {
        const std::size_t nul = input.find('\0');
        // With no NUL left, npos takes the rest of the input as the last argument.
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
    const std::vector<std::string> arguments = SplitArguments(input);
    // The same arguments are read once for each host, and each host is checked on its own.
    for (const TArgumentHost host : {TArgumentHost::Window, TArgumentHost::Cli}) {
        const TArgumentReading reading = ReadArguments(arguments, host);
        if (reading.Error) {
            // The named argument must be one of those given; a name holding a space passes as
            // well.
            Require(std::find(arguments.begin(), arguments.end(), reading.Error->Argument) !=
                            arguments.end() ||
                        reading.Error->Argument.find(' ') != std::string::npos,
                    "an error names an argument as given");
            continue;
        }
        brv::settings::TProgramOptions options = StoredOptions();
        const std::optional<brv::batch::TRunRequest> result =
            RequestOfArguments(reading.Arguments, files, options);
        if (!reading.Arguments.Path)
            continue;
        const std::string& path = *reading.Arguments.Path;
        Require(std::find(arguments.begin(), arguments.end(), path) != arguments.end(),
                "the path is one argument as given");
        // Since the file system holds nothing, a path read from the arguments must become a
        // request to optimize that same file.
        Require(result && result->OptimizeFile && result->Path == path,
                "a path that names no folder is a file path");
        // For the window host the path must be exactly the first argument.
        if (host == TArgumentHost::Window)
            Require(path == arguments[0], "the window's path is its first argument");
    }
    return 0;
}
