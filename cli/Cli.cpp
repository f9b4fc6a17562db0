/*
 * Runs the command-line program from its arguments. It can print help, the version or the stored
 * settings, hand a restore to RunRestore, filter standard input to standard output, or run a batch
 * over a file or folder. A path run builds a request from the defaults or the stored options plus
 * the given switches, checks it and prepares any output folder. It then asks for confirmation
 * unless told not to, and drives TBatchRun with TConsoleObserver, which prints rows and totals,
 * draws progress on a terminal and turns a caught signal into a stop request and the exit status.
 * Any std::exception that reaches the top ends the program with status 1.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "batch/CommandLine.h"
#include "batch/Run.h"
#include "cli/Reasons.h"
#include "cli/Report.h"
#include "cli/RestoreCommand.h"
#include "engine/Engine.h"
#include "settings/OptionTable.h"
#include "settings/OptionsIO.h"
#include "settings/OptionsReport.h"
#include "settings/Registry.h"
#include "text/Ascii.h"

namespace brv::cli {

namespace {

const char* const HelpText = R"(Usage:
  brv-cli [options] PATH [switches]   compress a file, or the pages of a folder, in place
  brv-cli [switches] -                compress a page from standard input to standard output
  brv-cli --restore [-y] [-n] [--force] BACKUP
                                      put a run's backup copies back over its files
  brv-cli --settings                  show the stored settings and the file they are kept in
  brv-cli --help | --version

Options and switches may come before or after PATH; '--' ends them, so that a name starting
with '-' can follow: brv-cli -y -- -old-site. Every argument is one option; an unknown one is an
error and nothing runs. Of two switches for the same option the first counts.

A run starts from the product's defaults (the switches below marked on, mask '*.htm;*.html',
sub-folders walked, backups made), never from what the window last stored.
  --use-settings      start from the stored settings instead (see --settings)
  -n, --dry-run       compress nothing: read every page and say what would be saved
  -o, --output DIR    write the results to DIR under the same relative paths (a file run
                      writes DIR/NAME); the originals stay as they are and no backup is made
  -jN, -j N, --jobs N compress N files at once (1 to 1024); by default one per processor
  --format FORMAT     human (default): aligned columns, readable sizes; tsv: a header line,
                      then path, bytes before, bytes after, ratio, status, reason, then a
                      '#totals' line; json: one object per file, then one with the totals

The product's switches: '-', the letter (either case) and at once its value, in one argument.
On/off switches take + (on), - (off) or nothing (on).
  -m'MASKS'  file masks of a folder run, separated by ';'      -m'*.htm;*.shtml'
  -s         walk sub-folders                  (on)
  -b         copy every file to the backup folder <folder>.bak (.bak1, ...) first (on)
  -y         run without the confirmation question
  -w  remove white space (on)    -l  merge lines (on)       -q  remove quotes (on)
  -t  use short tags (on)        -c  remove comments (on)   -d  remove the DOCTYPE (off)
  -e  remove the META tags named by -a (on)                 -a'NAMES'  -a'Generator;ProgId'
More reductions, written as --NAME, --NAME+ (on) or --NAME- (off), all off by default; with
the document check, a page keeps each only where its document stays the same:
  --short-doctype       a standards-mode DOCTYPE written as <!doctype html>
  --default-attributes  checked="checked" as checked; type="text/javascript" on SCRIPT,
                        type="text/css" on STYLE and LINK, method="get" on FORM removed
  --optional-end-tags   end tags that browsers imply (</li>, </p>, </td>, ...) removed
  --style-attributes    style="..." reduced as STYLE is; the last ';' before '}' removed
  --class-lists         white space in class="..." collapsed and trimmed
  --max                 every reduction that keeps the document: all but -d, and the five
                        above; switches given beside it still count
  --no-verify           rewrite pages without the document check (--verify+ turns it on);
                        with the check, a page whose document would change is left as it was

A run prints a header, one row per file (size before, size after, ratio, or Error or
skipped, and the path; a reason in parentheses), then the totals: files compressed, failed and
skipped (left as they were by the document check, or reached twice), and the sizes.
Messages are in English, or in Chinese when LC_ALL, LC_MESSAGES or LANG starts with 'zh'.
Exit status: 0 every file compressed; 1 some file failed; 2 bad usage, a missing path, an
invalid mask, or no terminal to confirm on (add -y); 3 confirmation declined; 130, 143, 129
stopped by SIGINT, SIGTERM, SIGHUP (after the file in hand; the totals still print).
)";

// The first bytes of text that fit in width columns, counting wide (CJK) characters as two.
std::string FitToWidth(const std::string& text, int width)
{
    int used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The byte count comes from the lead byte. Below 0xC0 it is one byte, which covers ASCII
        // and a stray continuation byte; above that it is two, three or four bytes by the UTF-8
        // lead ranges.
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Lead bytes from 0xE1 up take two columns. For example, "ab中" at width 3: a and b use 2
        // columns, and 中 (lead 0xE4) would bring the total to 4, so "ab" is returned.
        const int columns = lead >= 0xE1 ? 2 : 1;
        // The loop also stops at a sequence cut short by the end of the text, so a partial
        // character is never returned.
        if (used + columns > width || i + length > text.size()) {
            break;
        }
        used += columns;
        i += length;
    }
    return text.substr(0, i);
}

// Every message to standard error gets the program name as a prefix and is flushed at once, so it
// is not held behind buffered output.
void Say(TConsole& console, const std::string& line)
{
    console.Err << "brv-cli: " << line << '\n' << std::flush;
}

// The run's host on a terminal or in a pipe: rows and totals to standard output, progress to
// standard error. A signal asks the run to stop at its next event.
class TConsoleObserver final : public batch::IRunObserver
{
public:
    // Keeps references to the console, messages, request and stop token, which must outlive the
    // observer; the report writes rows to standard output in the format the arguments ask for.
    TConsoleObserver(TConsole& console,
                     const TMessages& messages,
                     const batch::TArguments& arguments,
                     const batch::TRunRequest& request,
                     batch::TStopToken& stop)
        : FConsole(console)
        , FMessages(messages)
        , FReport(console.Out, arguments.Format, messages, arguments.DryRun)
        , FRequest(request)
        , FStop(stop)
    {}

    void RunStarted() override
    {
        // The hook may be absent, and the run then starts without any change to how signals are
        // handled.
        if (FConsole.WatchInterrupts != nullptr) {
            FConsole.WatchInterrupts();
        }
        FReport.Header();
    }
    void ScanProgress(const std::string& folder, int found, bool finished) override
    {
        // Each progress event is a point where a pending signal is noticed; a finished scan clears
        // the progress line instead of leaving the last count on it.
        TakeInterrupt();
        if (finished) {
            ShowProgress({});
        } else {
            ShowProgress(std::to_string(found) + " " + folder);
        }
    }
    void FileStarted(int index, int count, const std::string& path) override
    {
        TakeInterrupt();
        // The position is shown 1-based: index 0 of 12 gives "1/12 path".
        ShowProgress(std::to_string(index + 1) + "/" + std::to_string(count) + " " + path);
    }
    void FileDone(int /*index*/, const std::string& path, const batch::TFileItem& item) override
    {
        // The progress line is cleared first, so the row does not land after it on the same
        // terminal line.
        ShowProgress({});
        TRow row;
        row.Path = RowPath(path);
        row.Before = item.OldSize;
        row.After = item.NewSize;
        row.Ratio = item.Ratio;
        // Reason is kept in English whatever the console language, beside ReasonShown in that
        // language, so the report has both.
        row.Reason = ReasonText(item, TLanguage::English);
        row.ReasonShown = FMessages.Reason(item);
        // Only compressed files add to the size totals; skipped and failed files are counted, but
        // their sizes are not.
        if (item.Success) {
            ++FTotals.Compressed;
            FTotals.Before += item.OldSize;
            FTotals.After += item.NewSize;
        } else if (item.Skipped) {
            // left as it was on purpose: no failure, the run's status stays 0
            row.Status = TRowStatus::Skipped;
            ++FTotals.Skipped;
        } else {
            row.Status = TRowStatus::Failed;
            ++FTotals.Failed;
        }
        FReport.Row(row);
        // Checked again after the row, so a signal that came during this file stops the run before
        // the next file starts.
        TakeInterrupt();
    }
    void RunFinished(const batch::TRunEnd& end) override
    {
        ShowProgress({});
        FReport.Totals(FTotals);
        // Only a positive count is told; zero leftovers print nothing.
        if (end.LeftoversRemoved > 0) {
            Say(FConsole, FMessages.LeftoversRemoved(end.LeftoversRemoved));
        }
    }

    int ExitCode() const
    {
        // A caught signal takes precedence over failed files: SIGINT (2) gives 128 + 2 = 130 even
        // if some file failed.
        if (FInterrupted != 0) {
            return ExitInterrupted + FInterrupted;
        }
        return FTotals.Failed > 0 ? ExitFailedFiles : ExitOk;
    }

private:
    void TakeInterrupt()
    {
        // Only the first signal is recorded and only it requests the stop; later signals change
        // neither the status nor the token.
        if (FConsole.Interrupted != nullptr && *FConsole.Interrupted != 0 && FInterrupted == 0) {
            FInterrupted = *FConsole.Interrupted;
            FStop.RequestStop();
        }
    }

    // The row's path below the run's folder; a file run shows the path as given.
    std::string RowPath(const std::string& path) const
    {
        if (FRequest.OptimizeFile) {
            return path;
        }
        const std::string& folder = FRequest.Path;
        // The slash is added so that folder "site" does not cut "site2/a.htm" to "2/a.htm". With
        // it, "site/a/b.htm" shows as "a/b.htm", and a path outside the folder is shown whole.
        const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
        return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
    }

    // One line of progress on a terminal, written over by the next; an empty line clears it.
    void ShowProgress(const std::string& line)
    {
        // Nothing is drawn when standard error is not a terminal, and a clear is skipped when no
        // line is up, so pipes and logs get no escape codes.
        if (!FConsole.ErrIsTerminal || (line.empty() && !FProgressShown)) {
            return;
        }
        // A carriage return plus the erase-line escape redraws the line in place. One column is
        // left free so the cursor does not wrap at the edge, and Printable shows control bytes in
        // a path as '?'.
        FConsole.Err << "\r\033[K" << FitToWidth(Printable(line), FConsole.TerminalWidth - 1)
                     << std::flush;
        // Remembers whether a line is up, so that the next clear knows whether it has anything to
        // erase.
        FProgressShown = !line.empty();
    }

    TConsole& FConsole;
    const TMessages& FMessages;
    TReport FReport;
    const batch::TRunRequest& FRequest;
    batch::TStopToken& FStop;
    // Counts and sizes gathered in FileDone and printed once by RunFinished.
    TTotals FTotals;
    bool FProgressShown = false;
    // The first signal number seen, or 0; ExitCode adds it to ExitInterrupted.
    int FInterrupted = 0;
};

// The stored options; a settings file that was not read is told of on standard error.
settings::TProgramOptions StoredOptions(TConsole& console)
{
    // Loading fills the global settings::ProgramOptions, which is returned as a copy below. The
    // store problem is fetched after the load and told only when its text is non-empty.
    settings::LoadOptions();
    const std::string problem = TMessages{console.Language}.StoreProblem(
        settings::TakeStoreProblem(), settings::SettingsFilePath().string());
    if (!problem.empty()) {
        Say(console, problem);
    }
    return settings::ProgramOptions;
}

// What a run starts from: the product's defaults, or with --use-settings the stored options.
settings::TProgramOptions StartingOptions(const batch::TArguments& arguments, TConsole& console)
{
    if (arguments.UseSettings) {
        return StoredOptions(console);
    }
    // Without --use-settings the settings file is never read, so its content and any problem with
    // it play no part in the run.
    settings::TProgramOptions options;
    settings::SetOptionDefaults(options);
    return options;
}

int RunFilter(const batch::TArguments& arguments, TConsole& console, const TMessages& messages)
{
    settings::TProgramOptions options = StartingOptions(arguments, console);
    // Switches given on the command line go over the starting options.
    batch::ApplyGivenSwitches(arguments, options);
    std::string input;
    std::vector<char> block(1 << 16);
    // Reads in 64 KiB blocks. The last, partial block makes read fail but leaves gcount above 0,
    // so it is still appended; the loop ends when a read yields nothing.
    while (console.In.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           console.In.gcount() > 0) {
        input.append(block.data(), static_cast<std::size_t>(console.In.gcount()));
    }
    if (options.Verify) {
        // The check needs the page as it came, which is also what is written when it fails.
        std::string page = input;
        // NormalizeBreaks changes input in place, which is why page was copied before it.
        engine::NormalizeBreaks(input);
        const verify::TGuardedOutput checked = verify::OptimizeChecked(input, options.Switches);
        if (checked.Check.Same()) {
            console.Out << checked.Output << std::flush;
        } else {
            console.Out << page << std::flush;
            // A left item named "-" carries the difference, so the usual reason text explains on
            // standard error why the page went out unchanged; the exit status stays 0.
            batch::TFileItem left = batch::LeftItem("-", -1, batch::TLeftReason::Check);
            left.Difference = checked.Check.Difference;
            Say(console, messages.Reason(left));
        }
    } else {
        engine::NormalizeBreaks(input); // where it lies: the engine then needs no copy of it
        console.Out << batch::OptimizePage(input, options.Switches) << std::flush;
    }
    // A write failure in either branch leaves the stream failed; it is found here once and gives
    // status 1.
    if (!console.Out) {
        Say(console, messages.CannotWrite());
        return ExitFailedFiles;
    }
    return ExitOk;
}

// Makes the output folder; the problem with it, or empty.
std::string PrepareOutputFolder(const batch::TRunRequest& request, const TMessages& messages)
{
    // The folder is made first because its id can only be taken once it exists. Ids are compared
    // rather than the spelled paths, and a match with the base folder is refused.
    batch::IFileSystem& files = batch::DiskFileSystem();
    const std::string& folder = request.OutputFolder;
    if (const batch::TFileError made = files.CreateFolders(folder);
        made != batch::TFileError::None) {
        return messages.OutputFolderFailed(folder, made);
    }
    if (files.FolderIdOf(folder) == files.FolderIdOf(request.BaseFolder())) {
        return messages.OutputIsInput(folder);
    }
    return {};
}

// The run the arguments ask for, from the product's defaults or the stored options.
batch::TRunRequest RequestOf(const batch::TArguments& arguments, TConsole& console)
{
    settings::TProgramOptions options = StartingOptions(arguments, console);
    // the caller has made sure of a path
    batch::TRunRequest request =
        *batch::RequestOfArguments(arguments, batch::DiskFileSystem(), options);
    // Without --jobs, one job per processor, clamped to 1..64: hardware_concurrency may report 0,
    // which becomes 1, and 128 becomes 64.
    request.Jobs = arguments.Jobs.value_or(
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 64U)));
    return request;
}

// Asks on the terminal whether to run; the exit status when not, or nothing.
std::optional<int>
Confirm(const batch::TRunRequest& request, TConsole& console, const TMessages& messages)
{
    // Without a terminal on standard input no answer can be read, so the run is refused with
    // status 2 rather than taken as yes or no.
    if (!console.InIsTerminal) {
        Say(console, messages.NoTerminal());
        return ExitUsage;
    }
    // The backup folder the run would use is worked out only to name it in the question; it is
    // shown only when the run makes backups.
    const std::string backup = batch::NextBackupFolder(request, batch::DiskFileSystem());
    console.Err << messages.Question(
                       request.OptimizeFile, request.Path, request.BacksUp() ? &backup : nullptr)
                << "\n[y/N] " << std::flush;
    std::string answer;
    std::getline(console.In, answer);
    const std::string_view word = text::TrimControls(answer);
    // Only these exact words mean yes; an empty line, end of input or any other word declines with
    // status 3.
    const bool yes = word == "y" || word == "Y" || word == "yes" || word == "YES" ||
                     word == "Yes" || word == "是";
    return yes ? std::nullopt : std::optional<int>(ExitDeclined);
}

int RunPath(const batch::TArguments& arguments, TConsole& console, const TMessages& messages)
{
    const batch::TRunRequest request = RequestOf(arguments, console);
    std::string problem;
    // The request is checked first, and the output folder is made only for a request without
    // problems. Any problem ends with status 2 before anything is asked or written.
    if (const auto found = batch::CheckRequest(request, batch::DiskFileSystem())) {
        problem = messages.RequestProblem(*found);
    } else if (!request.OutputFolder.empty()) {
        problem = PrepareOutputFolder(request, messages);
    }
    if (!problem.empty()) {
        Say(console, problem);
        return ExitUsage;
    }
    // a dry run changes nothing, so there is nothing to confirm
    if (!arguments.NoConfirm && !request.DryRun) {
        if (const std::optional<int> declined = Confirm(request, console, messages)) {
            return *declined;
        }
    }
    // The stop token is shared: the observer requests a stop on a signal and the run reads it. The
    // exit status is read from the observer's counts once RunOptimize returns.
    batch::TStopToken stop;
    TConsoleObserver observer(console, messages, arguments, request, stop);
    batch::TBatchRun run(request, observer, stop);
    run.RunOptimize();
    return observer.ExitCode();
}

int RunCommand(std::span<const std::string> given, TConsole& console)
{
    const TMessages messages{console.Language};
    // The first argument is the program name and is dropped; an empty list is passed on as it is.
    const std::span<const std::string> rest = given.empty() ? given : given.subspan(1);
    const batch::TArgumentReading reading = batch::ReadArguments(rest, batch::TArgumentHost::Cli);
    if (reading.Error) {
        Say(console, messages.ArgumentError(*reading.Error));
        return ExitUsage;
    }
    const batch::TArguments& arguments = reading.Arguments;
    // The order of these checks sets precedence: help, then version, then settings, then restore
    // each win over everything after them. Later usage errors are reported only when none of these
    // was asked.
    if (arguments.Help) {
        console.Out << HelpText;
        return ExitOk;
    }
    if (arguments.Version) {
        console.Out << "brv-cli " << BRV_VERSION << '\n';
        return ExitOk;
    }
    if (arguments.Settings) {
        if (arguments.Path) {
            Say(console, messages.SettingsTakesNoPath());
            return ExitUsage;
        }
        console.Out << settings::FormatOptionsReport(StoredOptions(console))
                    << messages.SettingsFile(settings::SettingsFilePath().string()) << '\n';
        return ExitOk;
    }
    if (arguments.Restore) {
        // A missing path becomes an empty string here; RunRestore gets only the flags it shares
        // with a run.
        return RunRestore({arguments.Path.value_or(""),
                           arguments.NoConfirm,
                           arguments.DryRun,
                           arguments.Force,
                           arguments.Format},
                          console,
                          messages);
    }
    // --force reaches this point only without --restore, and is refused.
    if (arguments.Force) {
        Say(console, messages.ForceWithoutRestore());
        return ExitUsage;
    }
    // A path never given and one given as '' get separate messages.
    if (!arguments.Path) {
        Say(console, messages.NoPath());
        return ExitUsage;
    }
    if (arguments.Path->empty()) {
        Say(console, messages.EmptyPath());
        return ExitUsage;
    }
    if (arguments.IsFilter()) {
        // The filter writes straight to standard output, so it takes neither an output folder nor
        // a dry run.
        if (arguments.DryRun || arguments.OutputFolder) {
            Say(console, messages.OutputOfFilter());
            return ExitUsage;
        }
        return RunFilter(arguments, console, messages);
    }
    return RunPath(arguments, console, messages);
}

} // namespace

int RunCli(std::span<const std::string> arguments, TConsole& console)
{
    try {
        return RunCommand(arguments, console);
    } catch (const std::exception& failure) {
        // Output so far is flushed first so it comes before the error; the leading newline starts
        // the error below any progress line left on standard error.
        console.Out << std::flush;
        console.Err << "\nbrv-cli: " << failure.what() << '\n';
        return ExitFailedFiles;
    }
}

} // namespace brv::cli
