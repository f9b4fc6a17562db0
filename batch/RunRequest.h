#pragma once
// What a host asks a run to do, as one value, and the check of it before anything runs. The
// check gives the problem as a value too; each host words it in its own language.

#include <optional>
#include <string>

#include "batch/Files.h"
#include "engine/Engine.h"

namespace brv::settings {
struct TProgramOptions;
}

namespace brv::batch {

/// One run: a file, or the files of a folder that match the masks; how they are compressed;
/// where the results go.
struct TRunRequest
{
    bool OptimizeFile = false; // one file; otherwise the files of a folder
    std::string Path;          // the file, or the folder
    std::string Masks;         // a folder run's ';'-separated masks
    bool SubFolders = false;   // a folder run walks its sub-folders too
    engine::TSwitches Switches;
    bool Backup = false; // each file is copied to the backup folder before it is replaced
    bool Verify = true;  // a page is rewritten only when the document check finds it unchanged
    bool DryRun = false; // every file read and compressed, nothing written
    /// When set, each result goes to this folder under the file's path below the run's folder
    /// (a file run: its name), and the originals stay as they are. The walk never enters it.
    std::string OutputFolder;
    int Jobs = 1; // files compressed at once

    /// The run's switches, backup and check from the user's options.
    void TakeOptions(const settings::TProgramOptions& options);
    /// True when files are copied before they are replaced: a dry run writes nothing and an
    /// output folder leaves the originals, so neither needs copies.
    bool BacksUp() const { return Backup && !DryRun && OutputFolder.empty(); }
    /// The base folder of the run: the file's folder, or the run's folder without a final '/'.
    std::string BaseFolder() const;
};

/// The part of a request a problem is in.
enum class TRequestField
{
    File,
    Mask,
    Folder,
};

/// What is wrong with it.
enum class TProblemKind
{
    Blank,    // nothing but blanks was given
    NotFound, // no file, or no folder, of that name
    Invalid,  // a mask holds a '[' set without its closing ']'
};

/// Why a request cannot run: which field, which kind of problem, the text at fault.
struct TRequestProblem
{
    TRequestField Field = TRequestField::File;
    TProblemKind Kind = TProblemKind::Blank;
    std::string Text;
    bool operator==(const TRequestProblem&) const = default;
};

/// The first problem of the request, in the order file; masks, folder; none when it can run.
std::optional<TRequestProblem> CheckRequest(const TRunRequest& request, IFileSystem& files);

/// Base folder + ".bak": the first of the names of the run's backup folder.
std::string BackupFolderBase(const TRunRequest& request);

/// The first free name of the run's backup folder: base folder + ".bak", ".bak1", ".bak2", ...
std::string NextBackupFolder(const TRunRequest& request, IFileSystem& files);

} // namespace brv::batch
