// The window's preview of a run and its restore of a backup folder. Both fill the results list
// with what would happen before anything is written; the banner over the list says so.

#include <QLabel>

#include "batch/Manifest.h"
#include "batch/Restore.h"
#include "ui/Main.h"
#include "ui/MessageBox.h"
#include "ui/ResultsList.h"
#include "ui/StatusBar.h"

namespace brv::ui {

namespace {

// Converts the UTF-8 text of a plan's path into the QString the message and list use.
QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

void TMainForm::PreviewActionExecute()
{
    StartRun(true);
}

void TMainForm::SetPreviewBanner(const QString& text)
{
    // An empty text hides the banner, so SetPreviewBanner({}) is the way to remove it.
    PreviewBanner->setText(text);
    PreviewBanner->setVisible(!text.isEmpty());
}

void TMainForm::RestoreActionExecute()
{
    // The same guard as StartRun: a restore runs on the window's thread and never while a run or
    // its unjoined worker exists.
    if (FRunning || FWorker.joinable()) {
        return;
    }
    QString folder;
    if (BrowseForFolder(tr("选择要还原的备份文件夹"), folder, this)) {
        RestoreFolder(folder.toStdString());
    }
}

void TMainForm::RestoreFolder(const std::string& backupFolder)
{
    const batch::TRestorePlan plan =
        batch::PlanRestore(batch::DiskFileSystem(), backupFolder, false);
    const QString folder = Text(plan.BackupFolder);
    // Each problem shows its warning and returns before the results list is touched.
    switch (plan.Problem) {
    case batch::TRestoreProblem::None:
        break;
    case batch::TRestoreProblem::FolderNotFound:
        TMessageBox::Warning(this, QStringLiteral("Brevitor"), tr("文件夹不存在: %1").arg(folder));
        return;
    case batch::TRestoreProblem::NotABackup:
        TMessageBox::Warning(this,
                             QStringLiteral("Brevitor"),
                             tr("%1 不是备份文件夹：没有清单，名称也不以 .bak 结尾。").arg(folder));
        return;
    case batch::TRestoreProblem::ManifestDamaged:
        TMessageBox::Warning(this,
                             QStringLiteral("Brevitor"),
                             tr("%1 中的清单无法读取，没有还原任何文件。").arg(folder));
        return;
    }

    // First what would happen, then the question, then the restore itself.
    ClearResultItems();
    FileListView->SetBaseFolder(Text(plan.RunFolder));
    int count = 0;
    // The dry pass (true) writes nothing and only builds each row; count takes only the files
    // RestoresFile accepts, so the list can hold more rows than the question counts.
    for (const batch::TRestoreFile& file : plan.Files) {
        AddResultItem(batch::RestoreOne(batch::DiskFileSystem(), file, true).Item);
        count += batch::RestoresFile(file) ? 1 : 0;
    }
    SetPreviewBanner(tr("还原预览：列表是还原后的样子，还没有还原任何文件。"));
    // With nothing to restore no question is asked, and the preview rows and banner stay in place.
    if (count == 0) {
        StatusBar->Panel(1)->SetText(tr("没有需要还原的文件。"));
        return;
    }
    QString question =
        tr("将 %1 个文件从 %2 还原到 %3 ?").arg(count).arg(folder, Text(plan.RunFolder));
    if (!plan.HasManifest) {
        question +=
            QLatin1Char('\n') + tr("这个备份文件夹没有清单(由旧版本创建)：文件按相对路径还原，"
                                   "不检查运行后是否被改动过。");
    }
    // Only No cancels; the preview rows and banner are left showing what would have happened.
    if (TMessageBox::Question(this, tr("还原"), question) == TMessageAnswer::No) {
        return;
    }

    // The second pass writes the files and replaces each preview row with the real outcome, while
    // CountRestoreRow adds it to the restored, left or failed totals.
    ClearResultItems();
    SetPreviewBanner({});
    batch::TRestoreTotals totals;
    for (const batch::TRestoreFile& file : plan.Files) {
        const batch::TRestoreRow row = batch::RestoreOne(batch::DiskFileSystem(), file, false);
        AddResultItem(row.Item);
        batch::CountRestoreRow(row, totals);
    }
    StatusBar->Panel(0)->SetText(tr(" %1 文件已还原").arg(totals.Restored));
    StatusBar->Panel(1)->SetText(
        tr("%1 个运行后被改动，未还原；%2 个失败").arg(totals.Left).arg(totals.Failed));
}

} // namespace brv::ui
