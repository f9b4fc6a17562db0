#include "cli/RestoreCommand.h"

#include <optional>

#include "batch/Manifest.h"
#include "batch/Restore.h"
#include "batch/Text.h"
#include "cli/Messages.h"

namespace brv::cli {

namespace {

// Why the folder cannot be restored at all, or nothing.
std::optional<std::string> ProblemText(const batch::TRestorePlan& plan)
{
    const std::string folder = Printable(plan.BackupFolder);
    switch (plan.Problem) {
    case batch::TRestoreProblem::None:
        return std::nullopt;
    case batch::TRestoreProblem::FolderNotFound:
        return "there is no folder " + folder;
    case batch::TRestoreProblem::NotABackup:
        return folder + " is not a backup folder: it has no " + std::string(batch::ManifestName) +
               " and its name does not end in .bak or .bakN";
    case batch::TRestoreProblem::ManifestDamaged:
        return folder + "/" + std::string(batch::ManifestName) + " cannot be read as a manifest";
    }
    return std::nullopt;
}

bool Confirm(const batch::TRestorePlan& plan, int count, TConsole& console)
{
    if (!console.InIsTerminal) {
        console.Err << "brv-cli: no terminal to ask for confirmation on, so nothing was "
                       "restored; add -y to restore without the question\n";
        return false;
    }
    console.Err << "Put back " << count << (count == 1 ? " file" : " files") << " from "
                << Printable(plan.BackupFolder) << " into " << Printable(plan.RunFolder)
                << "?\n[y/N] " << std::flush;
    std::string answer;
    std::getline(console.In, answer);
    const std::string_view word = batch::TrimText(answer);
    return word == "y" || word == "Y" || word == "yes" || word == "Yes" || word == "YES";
}

void WriteRow(const batch::TRestoreRow& row, std::ostream& out)
{
    const batch::TFileItem& item = row.Item;
    out << Printable(item.FileName) << '\t' << Printable(item.FilePath) << '\t';
    switch (row.Outcome) {
    case batch::TRestoreOutcome::Restored:
    case batch::TRestoreOutcome::WouldRestore:
    case batch::TRestoreOutcome::AlreadyAsBefore:
        out << batch::FormatSize(item.OldSize) << '\t' << batch::FormatSize(item.NewSize) << '\t'
            << batch::RatioText(item);
        break;
    case batch::TRestoreOutcome::LeftChanged:
        out << "\t\tSkipped";
        break;
    case batch::TRestoreOutcome::Failed:
        out << "\t\tError";
        break;
    }
    if (!item.Reason.empty()) {
        out << '\t' << item.Reason;
    }
    out << '\n' << std::flush;
}

void WriteTotals(const batch::TRestoreTotals& totals, bool dryRun, std::ostream& out)
{
    out << totals.Restored << (dryRun ? " to restore, " : " restored, ") << totals.Unchanged
        << " already as before, " << totals.Left << " changed since the run, " << totals.Failed
        << " failed\n"
        << batch::FormatSize(totals.TotalBefore) << " -> " << batch::FormatSize(totals.TotalAfter)
        << '\n';
}

} // namespace

int RunRestore(const TRestoreRequest& given, TConsole& console)
{
    if (given.Folder.empty()) {
        console.Err << "brv-cli: --restore needs the backup folder to put back, such as "
                       "brv-cli --restore site.bak\n";
        return ExitUsage;
    }
    const TRestoreRequest* request = &given;
    const batch::TRestorePlan plan =
        batch::PlanRestore(batch::DiskFileSystem(), request->Folder, request->Force);
    if (const std::optional<std::string> problem = ProblemText(plan)) {
        console.Err << "brv-cli: " << *problem << "; nothing was restored\n";
        return ExitUsage;
    }
    if (!plan.HasManifest) {
        console.Err << "brv-cli: " << Printable(plan.BackupFolder) << " has no "
                    << batch::ManifestName << " (an older version made it): its copies go back "
                    << "by relative path, over files changed since the run too\n";
    }
    int count = 0;
    for (const batch::TRestoreFile& file : plan.Files) {
        count += batch::RestoresFile(file) ? 1 : 0;
    }
    if (!request->NoConfirm && !request->DryRun && count > 0) {
        if (!console.InIsTerminal) {
            Confirm(plan, count, console);
            return ExitUsage;
        }
        if (!Confirm(plan, count, console)) {
            return ExitDeclined;
        }
    }
    if (console.WatchInterrupts != nullptr) {
        console.WatchInterrupts();
    }
    batch::TRestoreTotals totals;
    for (const batch::TRestoreFile& file : plan.Files) {
        if (console.Interrupted != nullptr && *console.Interrupted != 0) {
            break; // after the file in hand, as a run stops
        }
        const batch::TRestoreRow row =
            batch::RestoreOne(batch::DiskFileSystem(), file, request->DryRun);
        WriteRow(row, console.Out);
        batch::CountRestoreRow(row, totals);
    }
    WriteTotals(totals, request->DryRun, console.Out);
    if (console.Interrupted != nullptr && *console.Interrupted != 0) {
        return ExitInterrupted + *console.Interrupted;
    }
    return totals.Failed > 0 ? ExitFailedFiles : ExitOk;
}

} // namespace brv::cli
