#pragma once
// A batch run: the checks of the user's choice, the file list, the per-file compression with its
// backup copy, progress, stop and close requests, and the totals. The window and brv-cli are two
// hosts of the same run; the run reaches its host only through IRunHost.
//
// Status panels: 0 shows the progress while files are processed and the file count at the end;
// 1 shows what the run is doing and the totals at the end.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/CommandLine.h"
#include "batch/FileItem.h"
#include "batch/Files.h"
#include "batch/Manifest.h"
#include "batch/Text.h"
#include "settings/ComboList.h"
#include "settings/OptionsIO.h"
#include "verify/Guard.h"

namespace brv::batch {

/// The combo box a warning sends the focus to.
enum class TChoiceField
{
    File,
    Mask,
    Folder,
};

/// The user's choice as the host's controls hold it when a run is asked for. The combo boxes
/// (all three are needed) also receive the updated recent-entry lists.
struct TRunChoice
{
    bool OptimizeFile = false; // the file side is selected
    settings::IComboBox* FileComboBox = nullptr;
    settings::IComboBox* MaskComboBox = nullptr;
    settings::IComboBox* FolderComboBox = nullptr;
    bool SubFolders = false;
};

/// What a run needs of its host.
class IRunHost
{
public:
    virtual ~IRunHost() = default;
    /// Sets the text of status panel 0 or 1.
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    /// Switches panel 0 between the progress drawing (true) and plain text (false).
    virtual void SetProgressStyle(bool progress) = 0;
    /// Repaints the status at once; the progress reads FFileIndex of FFileCount from the run.
    virtual void RepaintStatus() = 0;
    /// One turn of the host's event loop, then its idle step; Stop and close requests arrive here.
    virtual void ProcessEvents() = 0;
    /// Shows the running state on the actions: Optimize and Options off, Stop on, while FRunning.
    virtual void OptimizeActionUpdate() = 0;
    /// Removes every result row and forgets the rows' sort order (a run starts unsorted).
    virtual void ClearResultItems() = 0;
    /// Adds the row of one processed file at the end of the results.
    virtual void AddResultItem(const TFileItem& item) = 0;
    /// Shows a warning about the user's choice (caption WarningCaption), then focuses the field.
    virtual void ShowWarning(const std::string& text, TChoiceField focus) = 0;
    /// Asks the confirmation question (caption ConfirmCaption); true unless the answer is No.
    virtual bool Confirm(const std::string& text) = 0;
    /// Closes the host after a run during which a close was requested.
    virtual void Close() = 0;
};

/// The note of a successful row whose file was written over in place.
inline constexpr std::string_view ReplacedInPlaceNote = "replaced in place";

/// The captions of the run's message boxes.
inline constexpr std::string_view WarningCaption = "Brevitor";
inline constexpr std::string_view ConfirmCaption = "确认   ";

/// Runs the engine with options over a page; the result is the whole optimized text.
std::string OptimizePage(std::string_view page, const engine::TSwitches& options);

/// True when name matches one mask of the ';'-separated list (blanks around masks trimmed).
bool MatchesMaskList(std::string_view name, std::string_view maskList);

/// Whole-name match: '*' any run, '?' one byte, [a-z] and [!...] sets; ASCII letters in either
/// case. An empty mask matches nothing; an invalid mask (a set without ']') matches nothing.
bool MatchesMask(std::string_view name, std::string_view mask);

/// False when a mask of the list holds a '[' set without its closing ']'.
bool IsValidMaskList(std::string_view maskList);

/// Totals of the successful rows of a run, and how many files were left as they were.
struct TSummary
{
    int Count = 0;
    std::int64_t TotalOld = 0;
    std::int64_t TotalNew = 0;
    int Skipped = 0;
};

/// Adds up the successful items and counts the skipped ones; failed ones do not count.
TSummary SumResults(std::span<const TFileItem> items);

/// Why a page whose check failed was left as it was, in a row's words: "left as it was: would
/// change: text at html>body>p[4]: "a b" -> "ab"".
std::string CheckReason(const verify::TCheckResult& check);

/// Panel 0's text at the end of a run: " 2 文件已压缩        ".
std::string SummaryCountText(const TSummary& summary);

/// Panel 1's text at the end of a run: sizes before and after and the percentage.
std::string SummaryTotalsText(const TSummary& summary);

/// One batch run and the run fields it works on. Hosts read the fields (progress, running
/// state) and tests may set them; during a run only the run's operations change them.
class TBatchRun
{
public:
    explicit TBatchRun(IRunHost& host,
                       IFileSystem& files = DiskFileSystem(),
                       settings::TProgramOptions& options = settings::ProgramOptions);

    // Entry points for the host.
    /// Checks the choice, updates the recent lists, sets the run fields, confirms, runs.
    void OptimizeActionExecute(const TRunChoice& choice);
    /// OptimizeActionExecute without the run: true when RunOptimize is to follow. A host that
    /// runs the batch on a thread of its own asks here, on its own thread, and then starts it.
    bool PrepareRun(const TRunChoice& choice);
    /// Asks the run to stop after the current file or folder entry.
    void StopActionExecute();
    /// True when the host may close now; during a run the close is remembered and done at its end.
    bool FormCloseQuery();
    /// Takes the program's arguments: sets FCommandLine and FNoConfirm and, with a path, applies
    /// the switches to the options in memory.
    TCommandLine UseArguments(const TArguments& arguments);

    // The run.
    /// One whole run from the run fields: file list, every file, totals, a requested close.
    void RunOptimize();
    /// Fills the run's file list afresh from FOptimizeFile, FPath, FMask and FSubFolders.
    void BuildFileList();
    /// Adds the matching files below folder (which ends in '/') to the file list.
    void ScanFolder(const std::string& folder);
    /// Compresses the listed files until done, stopped or asked to close; with FJobs above 1,
    /// that many at once, the rows still coming in list order.
    void ProcessFiles();
    /// Compresses one file in place and adds its row.
    void ProcessFile(const std::string& path);
    /// The first free name of base folder + ".bak", ".bak1", ".bak2", ...
    std::string GetBackupFolder();
    /// Makes the first free folder of GetBackupFolder's names and gives its name.
    std::string ClaimBackupFolder();
    /// Copies the file to its place below FBackupFolder; what kept the copy from being made.
    TFileError BackupFile(const std::string& path);
    /// Writes the count and the totals of the successful rows into the status panels.
    void ShowSummary();
    /// Removes the rows of the last run.
    void ClearResults();

    /// The backup sentence of the confirmation question.
    std::string BackupSentence();
    /// The copy the last run made of the file before replacing it; empty when it made none.
    std::string BackupCopyOf(const std::string& path) const;
    /// The base folder of the run: the file's folder, or the run's folder without a final '/'.
    std::string BaseFolder() const;

    /// The files of the current or last run, in the order they were found.
    const std::vector<std::string>& FileList() const { return FFileList; }
    /// The items of the last run's rows, in the order they were added.
    const std::vector<TFileItem>& Results() const { return FResults; }

    // Run fields.
    bool FOptimizeFile = false;
    bool FSubFolders = false;
    // Set by the host's thread (Stop, a close) while a worker thread runs the batch.
    std::atomic<bool> FRunning = false;
    std::atomic<bool> FCloseRequested = false;
    bool FCommandLine = false;
    bool FNoConfirm = false;
    std::string FPath;
    std::string FMask;
    std::string FStatusText;
    std::string FBackupFolder;
    // Read by the host's thread to draw the progress while a worker thread runs the batch.
    std::atomic<int> FFileCount = 0;
    std::atomic<int> FFileIndex = 0;
    /// Temporary files of ended runs that the last walk found and removed.
    int FLeftoversRemoved = 0;
    /// Every file read and compressed, nothing written: the rows say what would be saved.
    bool FDryRun = false;
    /// When set, each result goes to this folder under the file's path below the run's folder
    /// (a file run: its name), and the originals stay as they are. The walk never enters it.
    std::string FOutputFolder;
    /// Files compressed at once.
    int FJobs = 1;

    /// The engine entry every file goes through; tests put one here that fails.
    std::string (*FOptimizer)(std::string_view, const engine::TSwitches&) = OptimizePage;

private:
    /// What compressing one file gave: its sizes and, when it failed, why.
    struct TFileOutcome
    {
        std::int64_t OldSize = -1;
        std::int64_t NewSize = -1;
        std::string Reason;
        std::string Note;     // how a successful file was replaced, when not the usual way
        bool Skipped = false; // left as it was: Reason says why
    };

    bool CheckChoice(const TRunChoice& choice);
    /// Base folder + ".bak", the first of the backup folder's names.
    std::string BackupFolderName() const;
    /// The file's path below the base folder: its copy's place and its name in the manifest.
    std::string RelativeToBase(const std::string& path) const;
    /// The run as the manifest of its backup folder describes it.
    TManifestRun ManifestRun() const;
    /// Copies the file to the backup folder and lists it in the manifest with what it held and
    /// what will replace it; why it failed, empty when it did not.
    std::string BackUpAndList(const std::string& path,
                              const std::string& hashBefore,
                              std::int64_t sizeBefore,
                              const std::string& output);
    /// Compresses one file and measures it; touches no run field, so workers may call it.
    TFileOutcome CompressOne(const std::string& path);
    /// Reads, optimizes, backs up and replaces one file; the result says why it failed, if it did.
    /// The sizes read and written go to outcome.
    std::string CompressFile(const std::string& path, TFileOutcome& outcome);
    /// The page compressed, and with the document check on, the check's verdict. The engine's
    /// output is checked reduction by reduction of the extra ones; a test's optimizer as a whole.
    verify::TGuardedOutput OptimizeAndCheck(std::string_view page) const;
    void ProcessFilesInParallel(int jobs);
    /// Marks every later entry of a file already listed, by its device and inode.
    void FindSameFiles();
    /// The outcome of the listed file at index: compressed, or skipped as a file listed before.
    TFileOutcome OutcomeOf(std::size_t index);
    /// Writes output to the file's place below FOutputFolder; what kept it from being written.
    TFileError WriteToOutputFolder(const std::string& path, std::string_view output);
    void UpdateRecentLists(const TRunChoice& choice);
    void AddResultItem(const std::string& path,
                       std::int64_t oldSize,
                       std::int64_t newSize,
                       std::string reason = {},
                       bool skipped = false);

    IRunHost& FHost;
    IFileSystem& FFiles;
    settings::TProgramOptions& FOptions;
    std::vector<std::string> FFileList;
    std::vector<TFileItem> FResults;
    std::vector<std::string> FSameAs; // per listed file, the first entry of the same file or ""
    std::vector<std::int64_t> FSameAsSize;    // per later entry, its size before the run
    std::vector<TFolderId> FScanStack;        // the folders the walk is inside, outermost first
    std::optional<TFolderId> FOutputFolderId; // the output folder, which the walk passes by
    // Folders of the file list that could not be listed, with why: they get failed rows in
    // list order, so that no page is passed by unseen.
    std::map<std::string, std::string> FListFailures;
    std::unique_ptr<TManifestWriter> FManifest; // of the run's backup folder, when backing up
};

} // namespace brv::batch
