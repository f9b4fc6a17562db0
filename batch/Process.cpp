// Per-file compression: measure, read, optimize, back up, replace, measure again, hand over.

#include <filesystem>

#include "batch/Run.h"
#include "batch/Sha256.h"
#include "engine/Engine.h"
#include "settings/OptionTable.h"

namespace brv::batch {

namespace fs = std::filesystem;

std::string OptimizePage(std::string_view page, const engine::TSwitches& switches)
{
    return engine::Optimize(page, switches);
}

void TBatchRun::ProcessFile(const std::string& path)
{
    TFileOutcome outcome = CompressOne(path);
    AddResultItem(
        path, outcome.OldSize, outcome.NewSize, std::move(outcome.Reason), outcome.Skipped);
}

TBatchRun::TFileOutcome TBatchRun::CompressOne(const std::string& path)
{
    TFileOutcome outcome;
    if (const auto failed = FListFailures.find(path); failed != FListFailures.end()) {
        outcome.Reason = failed->second;
        return outcome;
    }
    try {
        outcome.Reason = CompressFile(path, outcome);
    } catch (const std::exception& failure) {
        outcome.Reason = std::string("failed: ") + failure.what(); // a file too big for memory, say
    } catch (...) {
        outcome.Reason = "failed";
    }
    if (outcome.Skipped) {
        outcome.NewSize = outcome.OldSize; // the file is as it was
    } else if (!outcome.Reason.empty()) {
        if (outcome.OldSize < 0) {
            outcome.OldSize = QueryFileSize(FFiles, path); // the file was not read
        }
        outcome.NewSize = -1;
    } else {
        outcome.Reason = std::move(outcome.Note); // a successful row's reason is its note
    }
    return outcome;
}

std::string TBatchRun::CompressFile(const std::string& path, TFileOutcome& outcome)
{
    TReadResult read = FFiles.ReadFile(path);
    if (read.Error != TFileError::None) {
        return std::string(DescribeFileError(read.Error));
    }
    // the file's size is what was read from it: no second look at the disk for it
    outcome.OldSize = static_cast<std::int64_t>(read.Content.size());
    const TFileStamp stamp = read.Stamp;
    // NUL bytes mean UTF-16 or binary content, which the engine would mangle as 8-bit text
    if (read.Content.find('\0') != std::string::npos) {
        return "holds NUL bytes (not 8-bit text); left untouched";
    }
    // the page as read, before its breaks are made LF: what its copy holds, and what the output
    // is compared with. Without a CR the made page is the read one, with a last LF added when
    // it had none.
    const bool backingUp = FOptions.Backup && !FDryRun && FOutputFolder.empty();
    const std::string hashBefore = backingUp ? Sha256Hex(read.Content) : std::string();
    const std::size_t sizeRead = read.Content.size();
    const bool hasCarriageReturns = read.Content.find('\r') != std::string::npos;
    std::string output;
    try {
        // breaks made LF where the page lies: a page of CR breaks then needs no copy in memory
        engine::NormalizeBreaks(read.Content);
        verify::TGuardedOutput checked = OptimizeAndCheck(read.Content);
        if (!checked.Check.Same()) {
            // neither rewritten nor backed up: the file stays exactly as it is
            outcome.Skipped = true;
            return CheckReason(checked.Check);
        }
        output = std::move(checked.Output);
    } catch (const std::exception& failure) {
        return std::string("optimizer failed: ") + failure.what();
    } catch (...) {
        return "optimizer failed";
    }
    // a page the reductions leave as it is keeps its file untouched: no copy, and no new
    // modification time for build tools and file synchronisers to act on; an output folder
    // still gets every page
    if (FOutputFolder.empty() && !hasCarriageReturns &&
        output == std::string_view(read.Content).substr(0, sizeRead)) {
        outcome.NewSize = outcome.OldSize;
        return {};
    }
    read.Content = std::string(); // the input is no longer needed; free it before writing
    if (FDryRun) {
        outcome.NewSize = static_cast<std::int64_t>(output.size());
        return {};
    }
    if (!FOutputFolder.empty()) {
        const TFileError written = WriteToOutputFolder(path, output);
        if (written != TFileError::None) {
            return std::string(DescribeFileError(written));
        }
        outcome.NewSize = static_cast<std::int64_t>(output.size());
        return {};
    }
    if (backingUp) {
        // made before the file is replaced, so it holds the file as it was; without it the user
        // would lose the very bytes a backup was asked to keep, so the file stays as it is
        std::string failed = BackUpAndList(path, hashBefore, outcome.OldSize, output);
        if (!failed.empty()) {
            return failed;
        }
    }
    // replaced only while it is still the file that was read: another program's edit is kept
    const TReplaceResult written = FFiles.ReplaceFile(path, output, stamp);
    if (written.Error != TFileError::None) {
        return std::string(DescribeFileError(written.Error));
    }
    if (written.InPlace) {
        outcome.Note = std::string(ReplacedInPlaceNote);
    }
    // the replacement holds exactly the written text
    outcome.NewSize = static_cast<std::int64_t>(output.size());
    return {};
}

verify::TGuardedOutput TBatchRun::OptimizeAndCheck(std::string_view page) const
{
    if (!FOptions.Verify) {
        return {FOptimizer(page, FOptions.Switches), {}, {}};
    }
    if (FOptimizer == OptimizePage) {
        return verify::OptimizeChecked(page, FOptions.Switches);
    }
    verify::TGuardedOutput checked{FOptimizer(page, FOptions.Switches), {}, {}};
    checked.Check = verify::CheckPage(page, checked.Output, FOptions.Switches);
    return checked;
}

std::string TBatchRun::BaseFolder() const
{
    std::string base = FPath;
    if (FOptimizeFile) {
        const std::size_t slash = base.rfind('/');
        base = slash == std::string::npos ? std::string(".") : base.substr(0, slash + 1);
    }
    while (base.size() > 1 && base.ends_with('/')) {
        base.pop_back();
    }
    return base;
}

std::string TBatchRun::GetBackupFolder()
{
    const std::string name = BackupFolderName();
    std::string suffix;
    for (int n = 1; FFiles.EntryExists(name + suffix); ++n) {
        suffix = std::to_string(n);
    }
    return name + suffix;
}

std::string TBatchRun::ClaimBackupFolder()
{
    // Made here, under the name tried, so that a run started at the same moment over the same
    // folder finds it taken and goes on to the next name: each run keeps its own originals.
    const std::string name = BackupFolderName();
    std::string suffix;
    for (int n = 1;; ++n) {
        const TFileError made = FFiles.CreateFolder(name + suffix);
        if (made != TFileError::Exists) {
            return name + suffix; // when it could not be made, each copy then says why
        }
        suffix = std::to_string(n);
    }
}

std::string TBatchRun::BackupFolderName() const
{
    // Named from the absolute folder, so that "." or "site/.." give a sibling of the folder
    // and never a name inside it.
    std::error_code ec;
    std::string base = fs::absolute(BaseFolder(), ec).lexically_normal().string();
    while (!base.empty() && base.ends_with('/')) {
        base.pop_back();
    }
    // the root has no name to extend: its backups go to the folder ".bak" in it
    return base.empty() ? "/.bak" : base + ".bak";
}

std::string TBatchRun::BackupCopyOf(const std::string& path) const
{
    if (FManifest == nullptr) {
        return {}; // the last run made no copies: no backups, a dry run or an output folder
    }
    const std::string copy = FBackupFolder + '/' + RelativeToBase(path);
    return FFiles.FileExists(copy) ? copy : std::string();
}

std::string TBatchRun::RelativeToBase(const std::string& path) const
{
    std::string prefix;
    if (FOptimizeFile) {
        const std::size_t slash = FPath.rfind('/');
        prefix = slash == std::string::npos ? std::string() : FPath.substr(0, slash + 1);
    } else {
        prefix = FPath.ends_with('/') ? FPath : FPath + '/';
    }
    return path.starts_with(prefix) ? path.substr(prefix.size())
                                    : fs::path(path).filename().string();
}

TManifestRun TBatchRun::ManifestRun() const
{
    std::error_code ec;
    std::string folder = fs::absolute(BaseFolder(), ec).lexically_normal().string();
    while (folder.size() > 1 && folder.ends_with('/')) {
        folder.pop_back();
    }
    TManifestRun run{folder, ManifestTimeNow(), {}};
    // the switches of the engine, as the store names them: enough to tell or redo the run
    for (const settings::TOptionRow& row : settings::OptionTable) {
        if (row.OfEngine) {
            run.Switches.emplace_back(row.StoredName,
                                      row.Switch != nullptr ? (row.SwitchOf(FOptions) ? "1" : "0")
                                                            : row.TextOf(FOptions));
        }
    }
    return run;
}

std::string TBatchRun::BackUpAndList(const std::string& path,
                                     const std::string& hashBefore,
                                     std::int64_t sizeBefore,
                                     const std::string& output)
{
    const TFileError backedUp = BackupFile(path);
    if (backedUp != TFileError::None) {
        return std::string("backup failed: ") + std::string(DescribeFileError(backedUp)) +
               "; left untouched";
    }
    // listed before the file is replaced, so that a run killed at any point leaves a manifest
    // that is true of every file it lists
    const TFileError listed = FManifest->Add({RelativeToBase(path),
                                              sizeBefore,
                                              static_cast<std::int64_t>(output.size()),
                                              hashBefore,
                                              Sha256Hex(output)});
    if (listed != TFileError::None) {
        return std::string("backup failed: manifest: ") + std::string(DescribeFileError(listed)) +
               "; left untouched";
    }
    return {};
}

TFileError TBatchRun::WriteToOutputFolder(const std::string& path, std::string_view output)
{
    const std::string target = FOutputFolder + '/' + RelativeToBase(path);
    try {
        const TFileError folder = FFiles.CreateFolders(fs::path(target).parent_path().string());
        if (folder != TFileError::None) {
            return folder;
        }
        std::error_code ec;
        if (fs::is_symlink(target, ec)) {
            return TFileError::NotAFile; // it could lead back to an original
        }
        // a new file comes in empty first, then takes the whole text in one rename
        if (!FFiles.EntryExists(target)) {
            if (const TFileError made = FFiles.AppendToFile(target, {}); made != TFileError::None) {
                return made;
            }
        }
        return FFiles.ReplaceFile(target, output, std::nullopt).Error;
    } catch (const std::exception&) {
        return TFileError::IoError;
    }
}

TFileError TBatchRun::BackupFile(const std::string& path)
{
    // the copy keeps the file's place below the base folder
    const std::string target = FBackupFolder + '/' + RelativeToBase(path);
    try {
        // only the run's own folder may take copies: one that is not there is never shared
        if (!FFiles.FolderExists(FBackupFolder)) {
            const TFileError claim = FFiles.CreateFolder(FBackupFolder);
            if (claim != TFileError::None) {
                return claim == TFileError::Exists ? TFileError::NotAFile : claim;
            }
        }
        const TFileError folder = FFiles.CreateFolders(fs::path(target).parent_path().string());
        return folder != TFileError::None ? folder : FFiles.CopyFile(path, target);
    } catch (const std::exception&) {
        return TFileError::IoError;
    }
}

} // namespace brv::batch
