/*
 * Plans and carries out putting a backup folder's copies back over their files. PlanRestore reads
 * the folder's manifest when there is one and judges each listed file by comparing SHA-256 hashes
 * of the copy and of the file now with the hashes the manifest recorded. Without a manifest it
 * derives the run's folder from the backup folder's name, lists every copy and judges by plain
 * content comparison. Each judgement is stored as a TRestoreFile action; RestoreOne then acts on
 * it, or only reports it in a dry run, and returns a row that CountRestoreRow adds to the totals.
 * The stamp taken while judging is handed to ReplaceFile, so a file changed after it was judged
 * stays as it is.
 */
#include "batch/Restore.h"

#include <algorithm>
#include <filesystem>

#include "batch/Manifest.h"
#include "batch/Sha256.h"

namespace brv::batch {

namespace fs = std::filesystem;

namespace {

std::string StripSlashes(std::string path)
{
    // A lone "/" is kept so the root stays a path: "a///" becomes "a", "/" stays "/".
    while (path.size() > 1 && path.ends_with('/')) {
        path.pop_back();
    }
    return path;
}

std::string Join(const std::string& folder, const std::string& relative)
{
    // Avoids a doubled slash when the folder is the root: Join("/", "x") gives "/x".
    return folder.ends_with('/') ? folder + relative : folder + '/' + relative;
}

// A manifest names places below the run's folder only: never an absolute path, "." or "..".
bool IsPlainRelative(const std::string& path)
{
    if (path.empty() || path.starts_with('/')) {
        return false;
    }
    // A trailing slash yields an empty last element, so "a/" is rejected along with "." and "..".
    for (const fs::path& part : fs::path(path)) {
        if (part == "." || part == ".." || part.empty()) {
            return false;
        }
    }
    return true;
}

// Every file below folder, as paths relative to top, in the listing's order, folders after
// the files beside them.
void ListFiles(IFileSystem& files,
               const std::string& top,
               const std::string& relative,
               std::vector<std::string>& found)
{
    const std::string folder = relative.empty() ? top : Join(top, relative);
    const TFolderListing listing = files.ListFolder(folder);
    // An unreadable folder contributes no files and no error; its copies simply get no rows.
    if (listing.Error != TFileError::None) {
        return;
    }
    for (const TFolderEntry& entry : listing.Entries) {
        // The manifest's name is skipped only at the top, so a deeper file of that name is still
        // put back.
        if (!entry.IsFolder && !(relative.empty() && entry.Name == ManifestName)) {
            found.push_back(relative.empty() ? entry.Name : Join(relative, entry.Name));
        }
    }
    // A second pass over the same entries, so that the files of a folder come before its
    // subfolders.
    for (const TFolderEntry& entry : listing.Entries) {
        if (entry.IsFolder) {
            ListFiles(
                files, top, relative.empty() ? entry.Name : Join(relative, entry.Name), found);
        }
    }
}

TRestoreFile FileOf(const TRestorePlan& plan, const std::string& relative)
{
    TRestoreFile file;
    file.Relative = relative;
    file.Target = Join(plan.RunFolder, relative);
    file.Copy = Join(plan.BackupFolder, relative);
    return file;
}

TReadResult ReadNow(IFileSystem& files, TRestoreFile& file)
{
    TReadResult now = files.ReadFile(file.Target);
    if (now.Error == TFileError::None) {
        file.SizeNow = static_cast<std::int64_t>(now.Content.size());
        file.StampNow = now.Stamp;
    } else {
        // With the read failed, the size is looked up separately and StampNow stays unset.
        file.SizeNow = files.FileSize(file.Target);
    }
    return now;
}

// Decides one file of a manifest from the hashes of its copy and of the file now.
void Judge(IFileSystem& files, const TManifestEntry& entry, bool force, TRestoreFile& file)
{
    const TReadResult copy = files.ReadFile(file.Copy);
    if (copy.Error != TFileError::None) {
        file.Action = TRestoreAction::CopyMissing;
        return;
    }
    file.SizeCopy = static_cast<std::int64_t>(copy.Content.size());
    // A copy whose hash differs from the one taken before the run is not trusted to put anything
    // back.
    if (Sha256Hex(copy.Content) != entry.Sha256Before) {
        file.Action = TRestoreAction::CopyDamaged;
        return;
    }
    if (!files.EntryExists(file.Target)) {
        file.Action = TRestoreAction::Recreate;
        return;
    }
    const TReadResult now = ReadNow(files, file);
    // An unreadable file gets an empty string instead of a hash.
    const std::string hashNow = now.Error == TFileError::None ? Sha256Hex(now.Content) : "";
    if (hashNow == entry.Sha256Before) {
        file.Action = TRestoreAction::Unchanged;
    } else if (hashNow == entry.Sha256After || force) {
        file.Action = TRestoreAction::Replace;
    } else {
        file.Action = TRestoreAction::Changed;
    }
}

// Without a manifest nothing tells what the run wrote: every file that differs from its copy
// gets it back.
void JudgeByContent(IFileSystem& files, TRestoreFile& file)
{
    const TReadResult copy = files.ReadFile(file.Copy);
    if (copy.Error != TFileError::None) {
        file.Action = TRestoreAction::CopyMissing;
        return;
    }
    file.SizeCopy = static_cast<std::int64_t>(copy.Content.size());
    if (!files.EntryExists(file.Target)) {
        file.Action = TRestoreAction::Recreate;
        return;
    }
    const TReadResult now = ReadNow(files, file);
    // A file that cannot be read counts as different from its copy and is replaced.
    const bool same = now.Error == TFileError::None && now.Content == copy.Content;
    file.Action = same ? TRestoreAction::Unchanged : TRestoreAction::Replace;
}

} // namespace

std::string RunFolderOfBackup(const std::string& backupFolder)
{
    const std::string folder = StripSlashes(backupFolder);
    std::size_t end = folder.size();
    // Trailing digits are dropped: "site.bak2" becomes "site.bak", then ".bak" comes off to give
    // "site".
    while (end > 0 && folder[end - 1] >= '0' && folder[end - 1] <= '9') {
        --end;
    }
    const std::string name = folder.substr(0, end);
    if (!name.ends_with(".bak")) {
        return {};
    }
    // the root's backups go to "/.bak"; any other run's to a sibling named after its folder
    const std::string run = name.substr(0, name.size() - 4);
    // ".bak" alone gives an empty run, and "a/.bak" gives "a/"; only the root's "/" is allowed to
    // end in a slash.
    if (run.empty() || (run.ends_with('/') && run != "/")) {
        return {};
    }
    return run;
}

TRestorePlan PlanRestore(IFileSystem& files, const std::string& backupFolder, bool force)
{
    TRestorePlan plan;
    plan.BackupFolder = StripSlashes(backupFolder);
    if (!files.FolderExists(plan.BackupFolder)) {
        plan.Problem = TRestoreProblem::FolderNotFound;
        return plan;
    }
    const std::string manifestPath = Join(plan.BackupFolder, std::string(ManifestName));
    if (files.EntryExists(manifestPath)) {
        const TReadResult read = files.ReadFile(manifestPath);
        const std::optional<TManifest> manifest =
            read.Error == TFileError::None ? ParseManifest(read.Content) : std::nullopt;
        // A manifest that cannot be read or parsed stops the whole plan, rather than falling back
        // to the name.
        if (!manifest) {
            plan.Problem = TRestoreProblem::ManifestDamaged;
            return plan;
        }
        plan.HasManifest = true;
        plan.RunFolder = manifest->Run.Folder;
        for (const TManifestEntry& entry : manifest->Files) {
            // Entries naming a place outside the run's folder are dropped and get no row.
            if (!IsPlainRelative(entry.Path)) {
                continue;
            }
            TRestoreFile file = FileOf(plan, entry.Path);
            Judge(files, entry, force, file);
            plan.Files.push_back(std::move(file));
        }
        // workers list their files as they finish copying them: the rows go in path order
        std::sort(plan.Files.begin(), plan.Files.end(), [](const auto& x, const auto& y) {
            return x.Relative < y.Relative;
        });
        return plan;
    }
    // Without a manifest the files keep the listing's order; no sort is done.
    plan.RunFolder = RunFolderOfBackup(plan.BackupFolder);
    if (plan.RunFolder.empty()) {
        plan.Problem = TRestoreProblem::NotABackup;
        return plan;
    }
    std::vector<std::string> relatives;
    ListFiles(files, plan.BackupFolder, {}, relatives);
    for (const std::string& relative : relatives) {
        TRestoreFile file = FileOf(plan, relative);
        JudgeByContent(files, file);
        plan.Files.push_back(std::move(file));
    }
    return plan;
}

bool RestoresFile(const TRestoreFile& file)
{
    return file.Action == TRestoreAction::Replace || file.Action == TRestoreAction::Recreate;
}

TFileError RestoreFile(IFileSystem& files, const TRestoreFile& file)
{
    if (file.Action == TRestoreAction::Recreate) {
        const TFileError folder = files.CreateFolders(fs::path(file.Target).parent_path().string());
        // A recreated file is copied after its parent folders are made; no stamp is checked since
        // nothing is there.
        return folder != TFileError::None ? folder : files.CopyFile(file.Copy, file.Target);
    }
    const TReadResult copy = files.ReadFile(file.Copy);
    if (copy.Error != TFileError::None) {
        return copy.Error;
    }
    // StampNow is unset when the file could not be read while judging.
    return files.ReplaceFile(file.Target, copy.Content, file.StampNow).Error;
}

TRestoreRow RestoreOne(IFileSystem& files, const TRestoreFile& file, bool dryRun)
{
    TRestoreRow row;
    const bool recreated = file.Action == TRestoreAction::Recreate;
    // A recreated file had no file before, so its old size counts as 0 rather than SizeNow's -1.
    const std::int64_t before = recreated ? 0 : file.SizeNow;
    const TFileNote note = recreated ? TFileNote::DeletedSinceRun : TFileNote::None;
    switch (file.Action) {
    case TRestoreAction::Replace:
    case TRestoreAction::Recreate:
        if (dryRun) {
            row.Outcome = TRestoreOutcome::WouldRestore;
            // A dry run reports the same sizes a real restore would, without writing.
            row.Item = MakeFileItem(file.Target, before, file.SizeCopy);
            row.Item.Note = note;
        } else if (const TFileError error = RestoreFile(files, file); error != TFileError::None) {
            row.Outcome = TRestoreOutcome::Failed;
            row.Item = FailedItem(file.Target, {TStage::Write, error, {}});
        } else {
            row.Outcome = TRestoreOutcome::Restored;
            row.Item = MakeFileItem(file.Target, before, file.SizeCopy);
            row.Item.Note = note;
        }
        return row;
    case TRestoreAction::Unchanged:
        row.Outcome = TRestoreOutcome::AlreadyAsBefore;
        row.Item = MakeFileItem(file.Target, file.SizeNow, file.SizeNow);
        row.Item.Note = TFileNote::AlreadyAsBefore;
        return row;
    case TRestoreAction::Changed:
        // left as it is, its sizes shown; the outcome, not the item, tells it from a success
        row.Outcome = TRestoreOutcome::LeftChanged;
        // Both sizes are the current one, since nothing is written.
        row.Item = MakeFileItem(file.Target, file.SizeNow, file.SizeNow);
        row.Item.Left = TLeftReason::ChangedSinceRun;
        return row;
    case TRestoreAction::CopyDamaged:
        // Outcome keeps its default Failed here and for a missing copy, so both are counted as
        // failures.
        row.Item = FailedItem(file.Target, {TStage::Copy, TFileError::Changed, {}});
        return row;
    case TRestoreAction::CopyMissing:
        row.Item = FailedItem(file.Target, {TStage::Copy, TFileError::NotFound, {}});
        return row;
    }
    // Reached only for a value outside the enumeration; the row then stays a default Failed one.
    return row;
}

void CountRestoreRow(const TRestoreRow& row, TRestoreTotals& totals)
{
    switch (row.Outcome) {
    case TRestoreOutcome::Restored:
    case TRestoreOutcome::WouldRestore:
        ++totals.Restored;
        // Byte totals add up only over rows put back, or that would be in a dry run.
        totals.TotalBefore += row.Item.OldSize;
        totals.TotalAfter += row.Item.NewSize;
        break;
    case TRestoreOutcome::AlreadyAsBefore:
        ++totals.Unchanged;
        break;
    case TRestoreOutcome::LeftChanged:
        ++totals.Left;
        break;
    case TRestoreOutcome::Failed:
        ++totals.Failed;
        break;
    }
}

} // namespace brv::batch
