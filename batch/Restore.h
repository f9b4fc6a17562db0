#pragma once
// Taking a run back: each copy in a backup folder goes back over its file, but only where the
// file still holds what the run wrote (by the manifest's hash), so that work done on a file
// since the run is never lost. A folder without a manifest (made by an older version) is put back
// by relative path, without that check.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/FileItem.h"
#include "batch/Files.h"

namespace brv::batch {

/// What a restore does with one backed-up file.
enum class TRestoreAction
{
    Replace,     // the file is as the run left it: the copy goes back over it
    Recreate,    // the file is gone: the copy is put back in its place
    Unchanged,   // the file already holds what the copy holds: nothing to do
    Changed,     // the file changed since the run: left as it is
    CopyDamaged, // the copy no longer holds what the run read: nothing is put back
    CopyMissing, // the copy listed in the manifest is gone or unreadable
};

/// One backed-up file and what a restore does with it.
struct TRestoreFile
{
    std::string Relative; // below the run's folder, and below the backup folder
    std::string Target;   // the file's place
    std::string Copy;     // its copy in the backup folder
    TRestoreAction Action = TRestoreAction::Replace;
    std::int64_t SizeNow = -1;          // the file's size now; -1 when it is gone
    std::int64_t SizeCopy = -1;         // the copy's size; -1 when it is gone
    std::optional<TFileStamp> StampNow; // the file as it was judged; a file changed since stays
};

/// Why a backup folder cannot be restored at all.
enum class TRestoreProblem
{
    None,
    FolderNotFound,  // no folder of that name
    NotABackup,      // no manifest, and the name is not that of a backup folder (NAME.bak, .bakN)
    ManifestDamaged, // a manifest is there but is not one of ours
};

/// What restoring a backup folder would do, file by file.
struct TRestorePlan
{
    TRestoreProblem Problem = TRestoreProblem::None;
    std::string BackupFolder;
    std::string RunFolder;
    bool HasManifest = false;
    std::vector<TRestoreFile> Files; // in path order, or in the folder's order without a manifest
};

/// Looks at every file of the backup folder and its place. With force, a file changed since the
/// run is put back all the same.
TRestorePlan PlanRestore(IFileSystem& files, const std::string& backupFolder, bool force);

/// The run's folder of a backup folder without a manifest: "site.bak2" gives "site", "/.bak"
/// gives "/"; empty when the name is not of that form.
std::string RunFolderOfBackup(const std::string& backupFolder);

/// True when the plan puts this file back.
bool RestoresFile(const TRestoreFile& file);

/// Puts one file back as planned, atomically: the file is replaced in one rename, or made
/// whole under its name; a file that changed after it was judged stays as it is (Changed).
/// What kept it from being put back.
TFileError RestoreFile(IFileSystem& files, const TRestoreFile& file);

/// How one file of a restore ended.
enum class TRestoreOutcome
{
    Restored,        // the copy is back in the file's place
    WouldRestore,    // a dry run: the copy would go back
    AlreadyAsBefore, // the file holds what the copy holds
    LeftChanged,     // changed since the run, so left as it is
    Failed,          // the copy could not be put back, or is damaged or gone
};

/// One file's row of a restore: its size now, then its size with the copy back.
struct TRestoreRow
{
    TFileItem Item; // a failed file has no sizes; its Failure says why
    TRestoreOutcome Outcome = TRestoreOutcome::Failed;
};

/// Puts the file back as planned (nothing is written in a dry run) and gives its row.
TRestoreRow RestoreOne(IFileSystem& files, const TRestoreFile& file, bool dryRun);

/// The counts and byte totals of a restore's rows; sizes add up over the files put back.
struct TRestoreTotals
{
    int Restored = 0; // put back, or would be in a dry run
    int Unchanged = 0;
    int Left = 0;
    int Failed = 0;
    std::int64_t TotalBefore = 0;
    std::int64_t TotalAfter = 0;
};

/// Adds a row to the totals.
void CountRestoreRow(const TRestoreRow& row, TRestoreTotals& totals);

} // namespace brv::batch
