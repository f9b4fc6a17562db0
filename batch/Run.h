#pragma once
// A batch run: the file list of a request, the per-file compression with its backup copy, and
// the totals. It reaches its host only through the observer's events and the stop token, and
// hands over values: the request's problems, each file's row and the run's end. Hosts word them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/FileItem.h"
#include "batch/Files.h"
#include "batch/Manifest.h"
#include "batch/RunEvents.h"
#include "batch/RunRequest.h"
#include "verify/Guard.h"

namespace brv::batch {

/// Runs the engine with options over a page; the result is the whole optimized text.
std::string OptimizePage(std::string_view page, const engine::TSwitches& options);

/// The engine entry a run sends every page through.
using TOptimizer = std::string (*)(std::string_view, const engine::TSwitches&);

/// True when name matches one mask of the ';'-separated list (blanks around masks trimmed).
bool MatchesMaskList(std::string_view name, std::string_view maskList);

/// Whole-name match: '*' any run, '?' one byte, [a-z] and [!...] sets; ASCII letters in either
/// case. An empty mask matches nothing; an invalid mask (a set without ']') matches nothing.
bool MatchesMask(std::string_view name, std::string_view mask);

/// False when a mask of the list holds a '[' set without its closing ']'.
bool IsValidMaskList(std::string_view maskList);

/// One batch run of one request.
class TBatchRun
{
public:
    TBatchRun(TRunRequest request,
              IRunObserver& observer,
              const TStopToken& stop,
              IFileSystem& files = DiskFileSystem());

    /// One whole run: the backup folder, the file list, every file, the end. Call it once.
    TRunEnd RunOptimize();
    /// Fills the run's file list afresh from the request.
    void BuildFileList();
    /// Adds the matching files below folder (which ends in '/') to the file list.
    void ScanFolder(const std::string& folder);
    /// Compresses the listed files until done or stopped; with more than one job, that many
    /// at once, the rows still coming in list order.
    void ProcessFiles();
    /// Compresses one file in place and gives its row.
    TFileItem ProcessFile(const std::string& path);
    /// The first free name of base folder + ".bak", ".bak1", ".bak2", ...
    std::string GetBackupFolder();
    /// Makes the first free folder of GetBackupFolder's names and gives its name.
    std::string ClaimBackupFolder();
    /// Copies the file to its place below the backup folder; what kept the copy from being made.
    TFileError BackupFile(const std::string& path);

    /// The copy this run made of the file before replacing it; empty when it made none.
    std::string BackupCopyOf(const std::string& path) const;
    const TRunRequest& Request() const { return FRequest; }
    /// The files of the run, in the order they were found.
    const std::vector<std::string>& FileList() const { return FFileList; }
    /// The rows of the run, in list order.
    const std::vector<TFileItem>& Results() const { return FResults; }
    /// Where the copies go, or would go.
    const std::string& BackupFolder() const { return FBackupFolder; }

    /// The engine entry every file goes through; tests put one here that fails.
    TOptimizer FOptimizer = OptimizePage;

private:
    bool Stopped() const { return FStop.StopRequested(); }
    /// Base folder + ".bak", the first of the backup folder's names.
    std::string BackupFolderName() const;
    /// The file's path below the base folder: its copy's place and its name in the manifest.
    std::string RelativeToBase(const std::string& path) const;
    /// The run as the manifest of its backup folder describes it.
    TManifestRun ManifestRun() const;
    /// Copies the file to the backup folder and lists it in the manifest with what it held and
    /// what will replace it; why it failed.
    TFileFailure BackUpAndList(const std::string& path,
                               const std::string& hashBefore,
                               std::int64_t sizeBefore,
                               const std::string& output);
    /// Compresses one file and measures it; touches no run field, so workers may call it.
    TFileItem CompressOne(const std::string& path);
    /// Reads, optimizes, backs up and replaces one file, filling in its row.
    void CompressFile(const std::string& path, TFileItem& item);
    /// The page compressed, and with the document check on, the check's verdict. The engine's
    /// output is checked reduction by reduction of the extra ones; a test's optimizer as a whole.
    verify::TGuardedOutput OptimizeAndCheck(std::string_view page) const;
    void ProcessFilesInParallel(int jobs);
    /// Marks every later entry of a file already listed, by its device and inode.
    void FindSameFiles();
    /// The row of the listed file at index: compressed, or skipped as a file listed before.
    TFileItem OutcomeOf(std::size_t index);
    /// Writes output to the file's place below the output folder; what kept it from being written.
    TFileError WriteToOutputFolder(const std::string& path, std::string_view output);
    void AddResult(std::size_t index, TFileItem item);

    TRunRequest FRequest;
    IRunObserver& FObserver;
    const TStopToken& FStop;
    IFileSystem& FFiles;
    std::string FBackupFolder;
    int FLeftoversRemoved = 0;
    std::vector<std::string> FFileList;
    std::vector<TFileItem> FResults;
    std::vector<std::string> FSameAs; // per listed file, the first entry of the same file or ""
    std::vector<std::int64_t> FSameAsSize;    // per later entry, its size before the run
    std::vector<TFolderId> FScanStack;        // the folders the walk is inside, outermost first
    std::optional<TFolderId> FOutputFolderId; // the output folder, which the walk passes by
    // Folders of the file list that could not be listed, with why: they get failed rows in
    // list order, so that no page is passed by unseen.
    std::map<std::string, TFileError> FListFailures;
    std::unique_ptr<TManifestWriter> FManifest; // of the run's backup folder, when backing up
};

} // namespace brv::batch
