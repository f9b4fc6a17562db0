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

TFileItem TBatchRun::ProcessFile(const std::string& path)
{
    return CompressOne(path);
}

TFileItem TBatchRun::CompressOne(const std::string& path)
{
    TFileItem item = MakeFileItem(path, -1, -1);
    if (const auto failed = FListFailures.find(path); failed != FListFailures.end()) {
        item.Failure = {TStage::List, failed->second, {}};
        return item;
    }
    try {
        CompressFile(path, item);
    } catch (const std::exception& failure) {
        item.Failure = {TStage::Other, TFileError::None, failure.what()}; // too big for memory
    } catch (...) {
        item.Failure = {TStage::Other, TFileError::None, {}};
    }
    if (item.Failure.Stage != TStage::None) {
        return FailedItem(path, std::move(item.Failure));
    }
    TFileItem done = item.Skipped ? LeftItem(path, item.OldSize, item.Left)
                                  : MakeFileItem(path, item.OldSize, item.NewSize);
    done.Difference = std::move(item.Difference);
    done.Note = item.Note;
    return done;
}

void TBatchRun::CompressFile(const std::string& path, TFileItem& item)
{
    const auto fail = [&item](TStage stage, TFileError error, std::string detail = {}) {
        item.Failure = {stage, error, std::move(detail)};
    };
    TReadResult read = FFiles.ReadFile(path);
    if (read.Error != TFileError::None) {
        return fail(TStage::Read, read.Error);
    }
    // the file's size is what was read from it: no second look at the disk for it
    item.OldSize = static_cast<std::int64_t>(read.Content.size());
    const TFileStamp stamp = read.Stamp;
    // NUL bytes mean UTF-16 or binary content, which the engine would mangle as 8-bit text
    if (read.Content.find('\0') != std::string::npos) {
        return fail(TStage::Content, TFileError::None);
    }
    // the page as read, before its breaks are made LF: what its copy holds, and what the output
    // is compared with. Without a CR the made page is the read one, with a last LF added when
    // it had none.
    const bool backingUp = FRequest.BacksUp();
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
            item.Skipped = true;
            item.Left = TLeftReason::Check;
            item.Difference = std::move(checked.Check.Difference);
            return;
        }
        output = std::move(checked.Output);
    } catch (const std::exception& failure) {
        return fail(TStage::Optimize, TFileError::None, failure.what());
    } catch (...) {
        return fail(TStage::Optimize, TFileError::None);
    }
    // a page the reductions leave as it is keeps its file untouched: no copy, and no new
    // modification time for build tools and file synchronisers to act on; an output folder
    // still gets every page
    if (FRequest.OutputFolder.empty() && !hasCarriageReturns &&
        output == std::string_view(read.Content).substr(0, sizeRead)) {
        item.NewSize = item.OldSize;
        return;
    }
    read.Content = std::string(); // the input is no longer needed; free it before writing
    item.NewSize = static_cast<std::int64_t>(output.size());
    if (FRequest.DryRun) {
        return;
    }
    if (!FRequest.OutputFolder.empty()) {
        if (const TFileError written = WriteToOutputFolder(path, output);
            written != TFileError::None) {
            fail(TStage::Write, written);
        }
        return;
    }
    if (backingUp) {
        // made before the file is replaced, so it holds the file as it was; without it the user
        // would lose the very bytes a backup was asked to keep, so the file stays as it is
        TFileFailure failed = BackUpAndList(path, hashBefore, item.OldSize, output);
        if (failed.Stage != TStage::None) {
            item.Failure = std::move(failed);
            return;
        }
    }
    // replaced only while it is still the file that was read: another program's edit is kept
    const TReplaceResult written = FFiles.ReplaceFile(path, output, stamp);
    if (written.Error != TFileError::None) {
        return fail(TStage::Write, written.Error);
    }
    if (written.InPlace) {
        item.Note = TFileNote::ReplacedInPlace;
    }
}

verify::TGuardedOutput TBatchRun::OptimizeAndCheck(std::string_view page) const
{
    const engine::TSwitches& switches = FRequest.Switches;
    if (!FRequest.Verify) {
        return {FOptimizer(page, switches), {}, {}};
    }
    if (FOptimizer == OptimizePage) {
        return verify::OptimizeChecked(page, switches);
    }
    verify::TGuardedOutput checked{FOptimizer(page, switches), {}, {}};
    checked.Check = verify::CheckPage(page, checked.Output, switches);
    return checked;
}

std::string TBatchRun::GetBackupFolder()
{
    return NextBackupFolder(FRequest, FFiles);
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
    return BackupFolderBase(FRequest);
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
    const std::string& base = FRequest.Path;
    std::string prefix;
    if (FRequest.OptimizeFile) {
        const std::size_t slash = base.rfind('/');
        prefix = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
    } else {
        prefix = base.ends_with('/') ? base : base + '/';
    }
    return path.starts_with(prefix) ? path.substr(prefix.size())
                                    : fs::path(path).filename().string();
}

TManifestRun TBatchRun::ManifestRun() const
{
    std::error_code ec;
    std::string folder = fs::absolute(FRequest.BaseFolder(), ec).lexically_normal().string();
    while (folder.size() > 1 && folder.ends_with('/')) {
        folder.pop_back();
    }
    TManifestRun run{folder, ManifestTimeNow(), {}};
    // the switches of the engine, as the store names them: enough to tell or redo the run
    settings::TProgramOptions options;
    options.Switches = FRequest.Switches;
    for (const settings::TOptionRow& row : settings::OptionTable) {
        if (row.OfEngine) {
            run.Switches.emplace_back(row.StoredName,
                                      row.Switch != nullptr ? (row.SwitchOf(options) ? "1" : "0")
                                                            : row.TextOf(options));
        }
    }
    return run;
}

TFileFailure TBatchRun::BackUpAndList(const std::string& path,
                                      const std::string& hashBefore,
                                      std::int64_t sizeBefore,
                                      const std::string& output)
{
    const TFileError backedUp = BackupFile(path);
    if (backedUp != TFileError::None) {
        return {TStage::Backup, backedUp, {}};
    }
    // listed before the file is replaced, so that a run killed at any point leaves a manifest
    // that is true of every file it lists
    const TFileError listed = FManifest->Add({RelativeToBase(path),
                                              sizeBefore,
                                              static_cast<std::int64_t>(output.size()),
                                              hashBefore,
                                              Sha256Hex(output)});
    if (listed != TFileError::None) {
        return {TStage::Manifest, listed, {}};
    }
    return {};
}

TFileError TBatchRun::WriteToOutputFolder(const std::string& path, std::string_view output)
{
    const std::string target = FRequest.OutputFolder + '/' + RelativeToBase(path);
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
