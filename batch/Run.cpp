// Run control: the checks of the user's choice, the run from the file list to the totals, and
// the host's Stop and close requests, which are taken in between files and folder entries.

#include "batch/Run.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace brv::batch {

namespace {

const std::string NoFileText = "未指定文件          ";
const std::string FileMissingText = "文件不存在        ";
const std::string NoMaskText = "必须指定过滤          ";
const std::string InvalidMaskText = "过滤无效        ";
const std::string NoFolderText = "未指定文件夹          ";
const std::string FolderMissingText = "文件夹不存在        ";
const std::string BackupOnText = "\r\r备份被允许\r备份文件夹是            ";
const std::string BackupOffText = "\r\r备份被禁止        ";
const std::string ConfirmFileText = "压缩文件      ";
const std::string ConfirmFolderText = "压缩文件在        ";
const std::string ProcessingText = "压缩中      ";

} // namespace

TSummary SumResults(std::span<const TFileItem> items)
{
    TSummary summary;
    for (const TFileItem& item : items) {
        if (item.Success) {
            summary.TotalOld += item.OldSize;
            summary.TotalNew += item.NewSize;
            ++summary.Count;
        }
        summary.Skipped += item.Skipped ? 1 : 0;
    }
    return summary;
}

std::string SummaryCountText(const TSummary& summary)
{
    return " " + std::to_string(summary.Count) + " 文件已压缩        ";
}

std::string SummaryTotalsText(const TSummary& summary)
{
    const long double percent = summary.TotalOld == 0
                                    ? 100.0L
                                    : static_cast<long double>(summary.TotalNew) /
                                          static_cast<long double>(summary.TotalOld) * 100.0L;
    return " 原始大小: " + FormatSize(summary.TotalOld) +
           ";  压缩大小:    " + FormatSize(summary.TotalNew) +
           ";  比率:  " + std::to_string(static_cast<long long>(std::nearbyint(percent))) + "%";
}

TBatchRun::TBatchRun(IRunHost& host, IFileSystem& files, settings::TProgramOptions& options)
    : FHost(host)
    , FFiles(files)
    , FOptions(options)
{}

bool TBatchRun::CheckChoice(const TRunChoice& choice)
{
    const auto warn = [this](const std::string& text, TChoiceField field) {
        FHost.ShowWarning(text, field);
        return false;
    };
    if (choice.OptimizeFile) {
        const std::string file = choice.FileComboBox->Text();
        if (IsBlankText(file)) {
            return warn(NoFileText, TChoiceField::File);
        }
        if (!FFiles.FileExists(file)) {
            return warn(FileMissingText, TChoiceField::File);
        }
        return true;
    }
    const std::string mask = choice.MaskComboBox->Text();
    const std::string folder = choice.FolderComboBox->Text();
    if (IsBlankText(mask)) {
        return warn(NoMaskText, TChoiceField::Mask);
    }
    if (!IsValidMaskList(mask)) {
        return warn(InvalidMaskText, TChoiceField::Mask);
    }
    if (IsBlankText(folder)) {
        return warn(NoFolderText, TChoiceField::Folder);
    }
    if (!FFiles.FolderExists(folder)) {
        return warn(FolderMissingText, TChoiceField::Folder);
    }
    return true;
}

void TBatchRun::UpdateRecentLists(const TRunChoice& choice)
{
    if (choice.OptimizeFile) {
        settings::GetComboList(*choice.FileComboBox, FOptions.Files);
        settings::AddComboListItem(FOptions.Files, choice.FileComboBox->Text());
        settings::SetComboList(*choice.FileComboBox, FOptions.Files);
        return;
    }
    settings::GetComboList(*choice.MaskComboBox, FOptions.Masks);
    settings::GetComboList(*choice.FolderComboBox, FOptions.Folders);
    settings::AddComboListItem(FOptions.Masks, choice.MaskComboBox->Text());
    settings::AddComboListItem(FOptions.Folders, choice.FolderComboBox->Text());
    settings::SetComboList(*choice.MaskComboBox, FOptions.Masks);
    settings::SetComboList(*choice.FolderComboBox, FOptions.Folders);
}

void TBatchRun::OptimizeActionExecute(const TRunChoice& choice)
{
    if (PrepareRun(choice)) {
        RunOptimize();
    }
}

bool TBatchRun::PrepareRun(const TRunChoice& choice)
{
    if (!CheckChoice(choice)) {
        return false;
    }
    UpdateRecentLists(choice);
    FOptimizeFile = choice.OptimizeFile;
    if (FOptimizeFile) {
        FPath = choice.FileComboBox->Text();
    } else {
        FPath = choice.FolderComboBox->Text();
        FMask = choice.MaskComboBox->Text();
        FSubFolders = choice.SubFolders;
    }
    const std::string sentence = BackupSentence();
    if (!(FCommandLine && FNoConfirm) && !FDryRun) {
        const std::string& question = FOptimizeFile ? ConfirmFileText : ConfirmFolderText;
        if (!FHost.Confirm(question + FPath + " ?" + sentence)) {
            return false;
        }
    }
    return true;
}

void TBatchRun::StopActionExecute()
{
    FRunning = false;
}

bool TBatchRun::FormCloseQuery()
{
    if (FRunning) {
        FCloseRequested = true;
        return false;
    }
    return true;
}

TCommandLine TBatchRun::UseArguments(const TArguments& arguments)
{
    const TCommandLine result = CommandLineOf(arguments, FFiles, FOptions);
    FCommandLine = result.CommandLine;
    if (FCommandLine) {
        FNoConfirm = result.NoConfirm;
    }
    return result;
}

std::string TBatchRun::BackupSentence()
{
    return FOptions.Backup ? BackupOnText + GetBackupFolder() : BackupOffText;
}

void TBatchRun::RunOptimize()
{
    FRunning = true;
    FHost.SetStatusText(0, "");
    FHost.SetProgressStyle(true);
    // a dry run writes nothing, and an output folder leaves the originals: neither needs copies
    const bool backingUp = FOptions.Backup && !FDryRun && FOutputFolder.empty();
    FBackupFolder = backingUp ? ClaimBackupFolder() : GetBackupFolder();
    FManifest = backingUp ? std::make_unique<TManifestWriter>(FFiles, FBackupFolder, ManifestRun())
                          : nullptr;
    ClearResults();
    FHost.OptimizeActionUpdate();
    BuildFileList();
    if (FRunning && !FCloseRequested) {
        ProcessFiles();
    }
    if (backingUp) {
        FFiles.RemoveEmptyFolder(FBackupFolder); // a run that copied nothing leaves no folder
    }
    FRunning = false;
    FFileCount = 0;
    // the host has no idle-time update of its actions, so it hears of the end here
    FHost.OptimizeActionUpdate();
    FHost.SetStatusText(1, "");
    FHost.SetProgressStyle(false);
    ShowSummary();
    if (FCloseRequested) {
        FHost.Close();
    }
}

void TBatchRun::ProcessFiles()
{
    const int count = static_cast<int>(FFileList.size());
    FFileCount = count;
    FindSameFiles();
    const int jobs = std::min(FJobs, count);
    if (jobs > 1) {
        ProcessFilesInParallel(jobs);
    } else {
        for (int i = 0; i < count; ++i) {
            const std::string& path = FFileList[static_cast<std::size_t>(i)];
            FFileIndex = i;
            FStatusText = ProcessingText + path + "...";
            FHost.SetStatusText(1, FStatusText);
            FHost.RepaintStatus();
            TFileOutcome outcome = OutcomeOf(static_cast<std::size_t>(i));
            AddResultItem(
                path, outcome.OldSize, outcome.NewSize, std::move(outcome.Reason), outcome.Skipped);
            FHost.ProcessEvents();
            if (!FRunning || FCloseRequested) {
                break;
            }
        }
    }
    FFileCount = 0;
    FHost.RepaintStatus();
}

// Workers take the files in list order and compress them; this thread shows the status, adds
// the rows and pumps the host's events in list order, exactly as a run with one worker does. A
// Stop or close request lets no further file start; the files the workers already have in hand
// are finished and get their rows, so that no file is changed without its row.
void TBatchRun::ProcessFilesInParallel(int jobs)
{
    std::vector<std::optional<TFileOutcome>> outcomes(FFileList.size());
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t next = 0; // the first file no worker has taken yet
    bool stopped = false;
    const auto work = [&] {
        std::unique_lock lock(mutex);
        while (!stopped && next < FFileList.size()) {
            const std::size_t i = next++;
            lock.unlock();
            TFileOutcome outcome = OutcomeOf(i);
            lock.lock();
            outcomes[i] = std::move(outcome);
            finished.notify_all();
        }
    };
    std::vector<std::thread> workers;
    // however this function is left, no new file starts and every worker is joined
    struct TJoin
    {
        std::vector<std::thread>& Workers;
        std::mutex& Mutex;
        bool& Stopped;
        ~TJoin()
        {
            {
                const std::lock_guard lock(Mutex);
                Stopped = true;
            }
            for (std::thread& worker : Workers) {
                worker.join();
            }
        }
    } join{workers, mutex, stopped};
    for (int w = 0; w < jobs; ++w) {
        workers.emplace_back(work);
    }
    const auto addRow = [&](std::size_t i) {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return outcomes[i].has_value(); });
        TFileOutcome outcome = std::move(*outcomes[i]);
        lock.unlock();
        AddResultItem(FFileList[i],
                      outcome.OldSize,
                      outcome.NewSize,
                      std::move(outcome.Reason),
                      outcome.Skipped);
    };
    for (std::size_t i = 0; i < FFileList.size(); ++i) {
        FFileIndex = static_cast<int>(i);
        FStatusText = ProcessingText + FFileList[i] + "...";
        FHost.SetStatusText(1, FStatusText);
        FHost.RepaintStatus();
        addRow(i);
        FHost.ProcessEvents();
        if (!FRunning || FCloseRequested) {
            std::size_t taken = 0;
            {
                const std::lock_guard lock(mutex);
                stopped = true;
                taken = next;
            }
            for (std::size_t k = i + 1; k < taken; ++k) {
                addRow(k);
            }
            break;
        }
    }
}

// A file reached twice in one run (a link beside its target, hard links) is compressed once, by
// its first entry in list order, whatever the number of workers: a second compression would
// read the first one's output, and which of two workers came first would decide the row.
void TBatchRun::FindSameFiles()
{
    FSameAs.assign(FFileList.size(), std::string());
    FSameAsSize.assign(FFileList.size(), -1);
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> first;
    for (std::size_t i = 0; i < FFileList.size(); ++i) {
        const std::optional<TFolderId> id = FFiles.FolderIdOf(FFileList[i]);
        if (!id) {
            continue; // it fails on its own when its turn comes
        }
        const auto [at, added] = first.emplace(std::make_pair(id->Device, id->Inode), i);
        if (!added) {
            FSameAs[i] = FFileList[at->second];
            // measured now: once the first entry is replaced, the size would depend on timing
            FSameAsSize[i] = QueryFileSize(FFiles, FFileList[i]);
        }
    }
}

TBatchRun::TFileOutcome TBatchRun::OutcomeOf(std::size_t index)
{
    if (index < FSameAs.size() && !FSameAs[index].empty()) {
        TFileOutcome skipped;
        skipped.OldSize = FSameAsSize[index];
        skipped.NewSize = skipped.OldSize;
        skipped.Skipped = true;
        skipped.Reason = "left as it was: the same file as " + FSameAs[index];
        return skipped;
    }
    return CompressOne(FFileList[index]);
}

void TBatchRun::ShowSummary()
{
    const TSummary summary = SumResults(FResults);
    FHost.SetStatusText(0, SummaryCountText(summary));
    FHost.SetStatusText(1, SummaryTotalsText(summary));
}

void TBatchRun::ClearResults()
{
    FResults.clear();
    FHost.ClearResultItems();
}

void TBatchRun::AddResultItem(const std::string& path,
                              std::int64_t oldSize,
                              std::int64_t newSize,
                              std::string reason,
                              bool skipped)
{
    FResults.push_back(MakeFileItem(path, oldSize, newSize, std::move(reason)));
    if (skipped) {
        TFileItem& item = FResults.back();
        item.Success = false;
        item.Skipped = true;
    }
    FHost.AddResultItem(FResults.back());
}

} // namespace brv::batch
