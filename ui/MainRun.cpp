// The window as the host of a run: the request from its controls, the warning and the question
// before the run, the run on a worker thread, and its events shown as they come.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QRadioButton>

#include "settings/ComboList.h"
#include "settings/OptionsIO.h"
#include "ui/CompareView.h"
#include "ui/Main.h"
#include "ui/MainComboBox.h"
#include "ui/MessageBox.h"
#include "ui/ResultsList.h"
#include "ui/RunBridge.h"
#include "ui/RunTexts.h"
#include "ui/StatusBar.h"

namespace brv::ui {

void TMainForm::OptimizeActionExecute()
{
    StartRun(false);
}

// The global options come first, then the controls: a file run takes only the file box's text,
// while a folder run takes the folder, the masks and the subfolder flag, and the other fields stay
// as the request's constructor set them.
batch::TRunRequest TMainForm::RequestOfChoice(bool dryRun) const
{
    batch::TRunRequest request;
    request.TakeOptions(settings::ProgramOptions);
    request.OptimizeFile = FileRadioButton->isChecked();
    if (request.OptimizeFile) {
        request.Path = FileComboBox->currentText().toStdString();
    } else {
        request.Path = FolderComboBox->currentText().toStdString();
        request.Masks = MaskComboBox->currentText().toStdString();
        request.SubFolders = SubFoldersCheckBox->isChecked();
    }
    request.DryRun = dryRun;
    return request;
}

// The order matters: the check runs before the recent lists are updated, so a refused path is
// never stored, and the question comes after both. A refused check or a No answer re-enables the
// controls and starts no thread.
void TMainForm::StartRun(bool dryRun)
{
    // The joinable test also covers a worker that has finished but has not yet been joined by
    // RunEnded; assigning a new thread to a joinable std::thread would call std::terminate.
    if (FRunning || FWorker.joinable()) {
        return;
    }
    const batch::TRunRequest request = RequestOfChoice(dryRun);
    // A folder run's rows show their folders from the run's folder down.
    FileListView->SetBaseFolder(request.OptimizeFile ? QString()
                                                     : QString::fromStdString(request.Path));
    if (const auto problem = batch::CheckRequest(request, batch::DiskFileSystem())) {
        ShowWarning(*problem);
        OptimizeActionUpdate();
        return;
    }
    UpdateRecentLists(request);
    // A preview never asks, and a command-line start skips the question only together with the
    // no-confirm switch; any answer other than No counts as yes.
    if (!(FCommandLine && FNoConfirm) && !dryRun && !Confirm(request)) {
        OptimizeActionUpdate();
        return;
    }
    SetPreviewBanner(dryRun ? tr("预览：列表是压缩后的样子，没有写入任何文件。") : QString());
    // The batch runs on a thread of its own, so that the window stays responsive and no dialog
    // of it holds the run; its events reach the window as queued calls.
    FStop.Reset();
    // FRun outlives the thread: RunEnded reads its request and CompareActionExecute asks it for
    // backup copies until the next run replaces it.
    FRun = std::make_unique<batch::TBatchRun>(request, *FBridge, FStop);
    FRun->FOptimizer = FOptimizer;
    FRunning = true;
    OptimizeActionUpdate();
    // The thread changes no widget itself; it copies the run's end into the posted call, and that
    // call, RunEnded, joins this thread.
    FWorker = std::thread([this] {
        const batch::TRunEnd end = FRun->RunOptimize();
        FBridge->Post([this, end] { RunEnded(end); });
    });
}

// Each list is first read back from its combo box into the options, then the chosen entry is
// added, and the box is refilled from the options. A file run touches only the file list; a folder
// run touches masks and folders.
void TMainForm::UpdateRecentLists(const batch::TRunRequest& request)
{
    settings::TProgramOptions& options = settings::ProgramOptions;
    TComboBoxAdapter files(*FileComboBox);
    TComboBoxAdapter masks(*MaskComboBox);
    TComboBoxAdapter folders(*FolderComboBox);
    if (request.OptimizeFile) {
        settings::GetComboList(files, options.Files);
        settings::AddComboListItem(options.Files, request.Path);
        settings::SetComboList(files, options.Files);
        return;
    }
    settings::GetComboList(masks, options.Masks);
    settings::GetComboList(folders, options.Folders);
    settings::AddComboListItem(options.Masks, request.Masks);
    settings::AddComboListItem(options.Folders, request.Path);
    settings::SetComboList(masks, options.Masks);
    settings::SetComboList(folders, options.Folders);
}

// The focus moves to the box that holds the refused value, so the user can correct it at once.
void TMainForm::ShowWarning(const batch::TRequestProblem& problem)
{
    TMessageBox::Warning(this, WarningCaption(), WarningText(problem));
    ComboBoxOf(problem.Field)->setFocus();
    if (FCommandLine) {
        FExitStatus = 2; // an unattended start whose choice the check refused
    }
}

// The backup folder the run would use is worked out before the run and named in the question.
bool TMainForm::Confirm(const batch::TRunRequest& request)
{
    const std::string backup = batch::NextBackupFolder(request, batch::DiskFileSystem());
    return TMessageBox::Question(this, ConfirmCaption(), QuestionText(request, backup)) !=
           TMessageAnswer::No;
}

// Panel 0 switches to owner drawing so that StatusBarDrawPanel paints the progress there; RunEnded
// switches it back to text.
void TMainForm::RunStarted()
{
    SetStatusText(0, QString());
    StatusBar->Panel(0)->SetOwnerDraw(true);
    ClearResultItems();
    OptimizeActionUpdate();
}

void TMainForm::ScanProgress(bool finished)
{
    SetStatusText(1, finished ? QString() : ScanningText());
    StatusBar->RepaintNow();
}

// The index and count are stored for StatusBarDrawPanel; the immediate repaint shows each file's
// progress while the run goes on.
void TMainForm::FileStarted(int index, int count, const std::string& path)
{
    FFileIndex = index;
    FFileCount = count;
    SetStatusText(1, ProcessingText(path));
    StatusBar->RepaintNow();
}

// Joins the worker first, as posting this call is the worker's last act; clearing FRunning
// afterwards lets StartRun and Restore run again.
void TMainForm::RunEnded(const batch::TRunEnd& end)
{
    if (FWorker.joinable()) {
        FWorker.join();
    }
    FRunning = false;
    // With the count at zero, the repaint draws the progress panel once more before panel 0 goes
    // back to plain text.
    FFileCount = 0;
    StatusBar->RepaintNow();
    StatusBar->Panel(0)->SetOwnerDraw(false);
    SetStatusText(0, SummaryCountText(end.Summary, FRun->Request().DryRun));
    QString totals = SummaryTotalsText(end.Summary);
    // A run cut short by Stop says how far it got, before its totals.
    if (end.Done < end.Listed && !FCloseAfterRun) {
        totals = tr("已停止，已完成 %1/%2 个文件；").arg(end.Done).arg(end.Listed) + totals;
    }
    SetStatusText(1, totals);
    OptimizeActionUpdate();
    emit RunFinished();
    // An auto run hands over to FinishAutoRun, and only otherwise does a close that waited for the
    // run's end take place now.
    if (FAutoRunning) {
        FAutoRunning = false;
        FinishAutoRun();
    } else if (FCloseAfterRun) {
        FCloseAfterRun = false;
        close();
    }
}

// Only raises the flag; the run ends through RunEnded like any other run, with Done below Listed.
void TMainForm::StopActionExecute()
{
    FStop.RequestStop();
}

void TMainForm::CompareActionExecute()
{
    if (const batch::TFileItem* item = FileListView->SelectedFileItem()) {
        const std::string path = item->FilePath + '/' + item->FileName;
        // The backup copy is looked up only after a run has ended; during a run, or before the
        // first one, the compare view gets an empty path.
        const std::string copy =
            FRunning || FRun == nullptr ? std::string() : FRun->BackupCopyOf(path);
        OpenCompareView(*item, settings::ProgramOptions.Switches, copy, this);
    }
}

void TMainForm::StatusBarDrawPanel(QPainter& painter, int /*panel*/, const QRect& rect)
{
    // The panel number is ignored, since RunStarted makes panel 0 the only owner-drawn panel.
    DrawProgressPanel(painter, rect, FFileIndex, FFileCount, palette());
}

void TMainForm::SetStatusText(int panel, const QString& text)
{
    StatusBar->Panel(panel)->SetText(text);
}

// Stop is enabled only while a run is going; Optimize, Options, Preview and Restore only while
// none is.
void TMainForm::OptimizeActionUpdate()
{
    OptimizeAction->setEnabled(!FRunning);
    StopAction->setEnabled(FRunning);
    OptionsAction->setEnabled(!FRunning);
    PreviewAction->setEnabled(!FRunning);
    RestoreAction->setEnabled(!FRunning);
}

void TMainForm::ClearResultItems()
{
    FileListView->ClearResults();
    // Clearing the rows also resets the sort to column 0 and shows that order in the list.
    FSortColumn = 0;
    FileListView->ShowSortOrder(FSortColumn);
}

void TMainForm::AddResultItem(const batch::TFileItem& item)
{
    FileListView->AddResultItem(item);
}

QComboBox* TMainForm::ComboBoxOf(batch::TRequestField field) const
{
    switch (field) {
    case batch::TRequestField::File:
        return FileComboBox;
    case batch::TRequestField::Mask:
        return MaskComboBox;
    case batch::TRequestField::Folder:
        return FolderComboBox;
    }
    // Reached only by a field value outside the three cases; the file box is then the one that
    // gets the focus.
    return FileComboBox;
}

} // namespace brv::ui
