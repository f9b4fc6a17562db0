// Per-file compression: measure, read, optimize, back up, replace, measure again, hand over.

#include <filesystem>

#include "batch/Run.h"
#include "engine/Engine.h"

namespace brv::batch {

namespace fs = std::filesystem;

std::string OptimizePage(std::string_view page, const engine::TSwitches& switches)
{
    return engine::Optimize(page, switches);
}

void TBatchRun::ProcessFile(const std::string& path)
{
    TFileOutcome outcome = CompressOne(path);
    AddResultItem(path, outcome.OldSize, outcome.NewSize, std::move(outcome.Reason));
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
    if (!outcome.Reason.empty()) {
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
    std::string output;
    try {
        // breaks made LF where the page lies: a page of CR breaks then needs no copy in memory
        engine::NormalizeBreaks(read.Content);
        output = FOptimizer(read.Content, FOptions.Switches);
    } catch (const std::exception& failure) {
        return std::string("optimizer failed: ") + failure.what();
    } catch (...) {
        return "optimizer failed";
    }
    read.Content = std::string(); // the input is no longer needed; free it before writing
    if (FOptions.Backup) {
        // made before the file is replaced, so it holds the file as it was; without it the user
        // would lose the very bytes a backup was asked to keep, so the file stays as it is
        const TFileError backedUp = BackupFile(path);
        if (backedUp != TFileError::None) {
            return std::string("backup failed: ") + std::string(DescribeFileError(backedUp)) +
                   "; left untouched";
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

TFileError TBatchRun::BackupFile(const std::string& path)
{
    // the copy keeps the file's place below the base folder
    std::string prefix;
    if (FOptimizeFile) {
        const std::size_t slash = FPath.rfind('/');
        prefix = slash == std::string::npos ? std::string() : FPath.substr(0, slash + 1);
    } else {
        prefix = FPath.ends_with('/') ? FPath : FPath + '/';
    }
    const std::string relative =
        path.starts_with(prefix) ? path.substr(prefix.size()) : fs::path(path).filename().string();
    const std::string target = FBackupFolder + '/' + relative;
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
