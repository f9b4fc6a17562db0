#pragma once
// The manifest of a backup folder: which run made it and, for each file it backed up, the file's
// place and what it held before and after the run. It lets a restore put back exactly the files
// the run replaced, and leave those changed since.
//
// The file is JSON Lines: a first line for the run, then one line per file, each a JSON object.
// Each file's line is appended in one write and flushed before that file is replaced, so a run
// killed at any point leaves a manifest whose every whole line is true; a torn last line (a crash
// of the machine mid-write) is skipped when the manifest is read.
//
// Paths are byte strings; one that is not UTF-8 is kept as hexadecimal digits ("path-hex").

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/Files.h"

namespace brv::batch {

/// The manifest's name in a backup folder: no mask of ours takes it, and only a copy of a file
/// of that very name at the top of the run's folder could want its place.
inline constexpr std::string_view ManifestName = "brevitor-manifest.jsonl";

/// The run a backup folder belongs to.
struct TManifestRun
{
    std::string Folder; // the run's folder, absolute: the files' relative paths start there
    std::string Time;   // when the run started, UTC, as 2026-12-13T05:50:00Z
    /// The switches as the settings store names them, with their values ("1"/"0", the names).
    std::vector<std::pair<std::string, std::string>> Switches;
    bool operator==(const TManifestRun&) const = default;
};

/// One backed-up file.
struct TManifestEntry
{
    std::string Path; // relative to the run's folder; also the copy's place in the backup folder
    std::int64_t SizeBefore = 0;
    std::int64_t SizeAfter = 0;
    std::string Sha256Before; // of the content the copy holds
    std::string Sha256After;  // of the content the run wrote in the file's place
    bool operator==(const TManifestEntry&) const = default;
};

struct TManifest
{
    TManifestRun Run;
    std::vector<TManifestEntry> Files;
    bool operator==(const TManifest&) const = default;
};

/// The line of the run, ending in a line break.
std::string ManifestRunLine(const TManifestRun& run);

/// The line of a file, ending in a line break.
std::string ManifestEntryLine(const TManifestEntry& entry);

/// Reads a manifest; none when its first line is not the run line of one.
std::optional<TManifest> ParseManifest(std::string_view text);

/// The current time as the manifest writes it.
std::string ManifestTimeNow();

/// Adds the files of a run to the manifest of its backup folder, from any number of workers.
/// The first file also writes the run's line, so a run that backs nothing up leaves no manifest.
class TManifestWriter
{
public:
    TManifestWriter(IFileSystem& files, std::string backupFolder, TManifestRun run);

    /// Appends the file's line, flushed; what kept it from being written.
    TFileError Add(const TManifestEntry& entry);

private:
    IFileSystem& FFiles;
    std::string FPath;
    TManifestRun FRun;
    bool FStarted = false;
    std::mutex FLock;
};

} // namespace brv::batch
