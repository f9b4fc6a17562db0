// Run control: the checks of the user's choice, the run from the file list to the totals, and
// the host's Stop and close requests, which are taken in between files and folder entries.

#include "batch/Run.h"

#include <cmath>
#include <filesystem>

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
    if (!CheckChoice(choice)) {
        return;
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
    if (!(FCommandLine && FNoConfirm)) {
        const std::string& question = FOptimizeFile ? ConfirmFileText : ConfirmFolderText;
        if (!FHost.Confirm(question + FPath + " ?" + sentence)) {
            return;
        }
    }
    RunOptimize();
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

TCommandLine TBatchRun::ReadCommandLine(std::string_view commandLine)
{
    const TCommandLine result = batch::ReadCommandLine(commandLine, FFiles, FOptions);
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
    FBackupFolder = GetBackupFolder();
    ClearResults();
    FHost.OptimizeActionUpdate();
    BuildFileList();
    if (FRunning && !FCloseRequested) {
        ProcessFiles();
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
    FFileCount = static_cast<int>(FFileList.size());
    for (int i = 0; i < FFileCount; ++i) {
        const std::string& path = FFileList[static_cast<std::size_t>(i)];
        FFileIndex = i;
        FStatusText = ProcessingText + path + "...";
        FHost.SetStatusText(1, FStatusText);
        FHost.RepaintStatus();
        ProcessFile(path);
        FHost.ProcessEvents();
        if (!FRunning || FCloseRequested) {
            break;
        }
    }
    FFileCount = 0;
    FHost.RepaintStatus();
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
                              std::string reason)
{
    FResults.push_back(MakeFileItem(path, oldSize, newSize, std::move(reason)));
    FHost.AddResultItem(FResults.back());
}

} // namespace brv::batch
