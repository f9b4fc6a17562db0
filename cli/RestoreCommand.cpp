/*
 * Carries out --restore. RunRestore checks the request, plans the restore from the backup folder
 * and asks before touching any file. It then restores the files one at a time, writing a row per
 * file and the totals in the same forms as a run. The exit status is chosen in this order: a usage
 * problem, a declined question, an interrupt, failed files, then success.
 */
#include "cli/RestoreCommand.h"

#include "batch/Restore.h"
#include "cli/Reasons.h"
#include "cli/Report.h"
#include "text/Ascii.h"

namespace brv::cli {

namespace {

void Say(TConsole& console, const std::string& line)
{
    // Each message goes to standard error with the prefix and is flushed, which keeps it apart
    // from the rows written to Out.
    console.Err << "brv-cli: " << line << '\n' << std::flush;
}

bool Confirm(const batch::TRestorePlan& plan,
             int count,
             TConsole& console,
             const TMessages& messages)
{
    console.Err << messages.RestoreQuestion(count, plan.BackupFolder, plan.RunFolder) << "\n[y/N] "
                << std::flush;
    std::string answer;
    // At end of input, answer stays empty, which declines, as does any answer not listed below.
    std::getline(console.In, answer);
    const std::string_view word = text::TrimControls(answer);
    return word == "y" || word == "Y" || word == "yes" || word == "Yes" || word == "YES" ||
           word == "是";
}

TRow RowOf(const batch::TRestoreFile& file,
           const batch::TRestoreRow& restored,
           const TMessages& messages)
{
    TRow row;
    row.Path = file.Relative;
    row.Reason = ReasonText(restored.Item, TLanguage::English);
    row.ReasonShown = ReasonText(restored.Item, messages.Language);
    switch (restored.Outcome) {
    case batch::TRestoreOutcome::Restored:
    case batch::TRestoreOutcome::WouldRestore:
    // These outcomes keep both sizes and the ratio, so the row keeps its default Ok status.
    case batch::TRestoreOutcome::AlreadyAsBefore:
        row.Before = restored.Item.OldSize;
        row.After = restored.Item.NewSize;
        row.Ratio = restored.Item.Ratio;
        break;
    // After stays -1, so no ratio is written and the after column shows as unknown.
    case batch::TRestoreOutcome::LeftChanged:
        row.Before = restored.Item.OldSize;
        row.Status = TRowStatus::Skipped;
        break;
    case batch::TRestoreOutcome::Failed:
        row.Status = TRowStatus::Failed;
        break;
    }
    return row;
}

void WriteTotals(const batch::TRestoreTotals& t,
                 const TRestoreRequest& request,
                 const TMessages& messages,
                 std::ostream& out)
{
    switch (request.Format) {
    case batch::TOutputFormat::Human:
        out << messages.RestoreTotals(t.Restored,
                                      t.Unchanged,
                                      t.Left,
                                      t.Failed,
                                      ReadableSize(t.TotalBefore),
                                      ReadableSize(t.TotalAfter),
                                      request.DryRun)
            << '\n';
        break;
    case batch::TOutputFormat::Tsv:
        // The count of files left because they changed is t.Left, written under the key changed.
        out << "#totals\trestored=" << t.Restored << "\tunchanged=" << t.Unchanged
            << "\tchanged=" << t.Left << "\tfailed=" << t.Failed << "\tbefore=" << t.TotalBefore
            << "\tafter=" << t.TotalAfter << "\tdry-run=" << (request.DryRun ? 1 : 0) << '\n';
        break;
    case batch::TOutputFormat::Json:
        out << "{\"totals\":{\"restored\":" << t.Restored << ",\"unchanged\":" << t.Unchanged
            << ",\"changed\":" << t.Left << ",\"failed\":" << t.Failed
            << ",\"before\":" << t.TotalBefore << ",\"after\":" << t.TotalAfter
            << ",\"dry_run\":" << (request.DryRun ? "true" : "false") << "}}\n";
        break;
    }
    out << std::flush;
}

} // namespace

int RunRestore(const TRestoreRequest& request, TConsole& console, const TMessages& messages)
{
    if (request.Folder.empty()) {
        Say(console, messages.RestoreNeedsFolder());
        return ExitUsage;
    }
    const batch::TRestorePlan plan =
        batch::PlanRestore(batch::DiskFileSystem(), request.Folder, request.Force);
    if (plan.Problem != batch::TRestoreProblem::None) {
        // The problem is passed as its number, which RestoreProblem reads as 1 for no folder, 2
        // for not a backup folder and 3 for a damaged manifest.
        Say(console, messages.RestoreProblem(static_cast<int>(plan.Problem), plan.BackupFolder));
        return ExitUsage;
    }
    // A folder without a manifest gets a warning but is still restored.
    if (!plan.HasManifest) {
        Say(console, messages.RestoreWithoutManifest(plan.BackupFolder));
    }
    int count = 0;
    for (const batch::TRestoreFile& file : plan.Files) {
        count += batch::RestoresFile(file) ? 1 : 0;
    }
    // The question is skipped with -y, on a dry run, or when nothing would be restored. Without a
    // terminal to answer it, the command stops with a usage status rather than read an answer from
    // a pipe.
    if (!request.NoConfirm && !request.DryRun && count > 0) {
        if (!console.InIsTerminal) {
            Say(console, messages.NoTerminal());
            return ExitUsage;
        }
        if (!Confirm(plan, count, console, messages)) {
            return ExitDeclined;
        }
    }
    // Interrupt handling starts only once the question is settled, just before any file is
    // touched.
    if (console.WatchInterrupts != nullptr) {
        console.WatchInterrupts();
    }
    TReport report(console.Out, request.Format, messages, request.DryRun);
    report.Header();
    batch::TRestoreTotals totals;
    for (const batch::TRestoreFile& file : plan.Files) {
        // Checked before each file; after an interrupt, the totals are still written for the files
        // already done.
        if (console.Interrupted != nullptr && *console.Interrupted != 0) {
            break; // after the file in hand, as a run stops
        }
        const batch::TRestoreRow row =
            batch::RestoreOne(batch::DiskFileSystem(), file, request.DryRun);
        report.Row(RowOf(file, row, messages));
        batch::CountRestoreRow(row, totals);
    }
    WriteTotals(totals, request, messages, console.Out);
    if (console.Interrupted != nullptr && *console.Interrupted != 0) {
        // The status adds the signal number, so SIGINT and SIGTERM end with different codes.
        return ExitInterrupted + *console.Interrupted;
    }
    return totals.Failed > 0 ? ExitFailedFiles : ExitOk;
}

} // namespace brv::cli
