#include "cli/Cli.h"
#include "cli/RestoreCommand.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <thread>
#include <vector>

#include "batch/Run.h"
#include "engine/Engine.h"
#include "settings/OptionsIO.h"
#include "settings/OptionsReport.h"

namespace brv::cli {

namespace {

const char* const HelpText = R"(Usage:
  brv-cli PATH [switches]   compress a file, or the files of a folder, in place
  brv-cli - [switches]      compress a page from standard input to standard output
  brv-cli --restore BACKUP [-y] [--dry-run] [--force]
                            put a run's backup copies back over its files
  brv-cli --settings        show the stored settings that a run starts from
  brv-cli --help            show this help

A switch is written as a blank, '-', its letter and at once its value. On/off switches take
+ (on), - (off) or nothing (on). A switch not given keeps the stored setting; the settings
are never written.
  -m"MASKS"  file masks of a folder run, separated by ';'     -m"*.htm;*.html"
  -s         walk sub-folders
  -b         copy every file to the backup folder <folder>.bak (.bak1, ...) first
  -y         run without the confirmation question
  -jN        compress N files at once (-j N too); by default one per processor
  -w  remove white space     -l  merge lines        -q  remove quotes
  -t  use short tags         -c  remove comments    -d  remove the DOCTYPE
  -e  remove the META tags named by -a              -a"NAMES"  -a"Generator;ProgId"
More reductions, written as --NAME, --NAME+ (on) or --NAME- (off); with the document check,
a page keeps each only where its document stays the same:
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

A run prints one line per file (name, folder, size before, size after, ratio, or Error and
why, or both sizes, Skipped and why for a page the check left as it was; separated by tabs),
then the number of compressed files and the totals, and how many pages were left as they were.
Exit status: 0 every file compressed; 1 some file failed; 2 bad usage, a missing path, an
invalid mask, or no terminal to confirm on (add -y); 3 confirmation declined; 130, 143, 129
stopped by SIGINT, SIGTERM, SIGHUP (after the file in hand).
)";

// A minimal combo box: brv-cli has no controls, but the run keeps its recent lists the same way.
class TTextComboBox final : public settings::IComboBox
{
public:
    explicit TTextComboBox(std::string text)
        : FText(std::move(text))
    {}
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Item(int index) const override { return FItems[static_cast<std::size_t>(index)]; }
    void Clear() override { FItems.clear(); }
    void Add(const std::string& item) override { FItems.push_back(item); }
    std::string Text() const override { return FText; }

private:
    std::string FText;
    std::vector<std::string> FItems;
};

std::string FieldName(batch::TChoiceField field)
{
    switch (field) {
    case batch::TChoiceField::File:
        return "file";
    case batch::TChoiceField::Mask:
        return "mask";
    case batch::TChoiceField::Folder:
        return "folder";
    }
    return {};
}

// text with every control byte but keep shown as '?': a file name must not break the one line
// per file, nor send the terminal an escape sequence.
std::string Printable(std::string text, char keep = '\0')
{
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 || byte == 0x7F) && c != keep) {
            c = '?';
        }
    }
    return text;
}

// The first bytes of text that fit in width columns, counting wide (CJK) characters as two.
std::string FitToWidth(const std::string& text, int width)
{
    int used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const int columns = lead >= 0xE1 ? 2 : 1;
        if (used + columns > width || i + length > text.size()) {
            break;
        }
        used += columns;
        i += length;
    }
    return text.substr(0, i);
}

// The run's host on a terminal or in a pipe: rows to standard output, everything else to
// standard error.
class TConsoleHost final : public batch::IRunHost
{
public:
    explicit TConsoleHost(TConsole& console)
        : FConsole(console)
    {}

    void Attach(batch::TBatchRun& run) { FRun = &run; }

    void SetStatusText(int panel, const std::string& text) override
    {
        FPanels[panel == 0 ? 0 : 1] = text;
    }
    void SetProgressStyle(bool) override {}
    void RepaintStatus() override
    {
        if (!FConsole.ErrIsTerminal) {
            return;
        }
        std::string line = FPanels[1];
        if (FRun->FFileCount > 0) {
            line = std::to_string(FRun->FFileIndex) + "/" + std::to_string(FRun->FFileCount) + " " +
                   line;
        }
        FConsole.Err << "\r\033[K" << FitToWidth(Printable(line), FConsole.TerminalWidth - 1)
                     << std::flush;
        FProgressShown = !line.empty();
    }
    void ProcessEvents() override
    {
        if (FConsole.Interrupted != nullptr && *FConsole.Interrupted != 0 && FRun->FRunning) {
            FInterrupted = *FConsole.Interrupted;
            FRun->StopActionExecute();
        }
    }
    void OptimizeActionUpdate() override {}
    void ClearResultItems() override
    {
        FStarted = true;
        if (FConsole.WatchInterrupts != nullptr) {
            FConsole.WatchInterrupts();
        }
    }
    void AddResultItem(const batch::TFileItem& item) override
    {
        ClearProgress();
        FConsole.Out << Printable(item.FileName) << '\t' << Printable(item.FilePath) << '\t';
        if (item.Success) {
            FConsole.Out << batch::FormatSize(item.OldSize) << '\t'
                         << batch::FormatSize(item.NewSize) << '\t' << batch::RatioText(item);
            if (!item.Reason.empty()) {
                FConsole.Out << '\t' << item.Reason; // how it was replaced, when not the usual way
            }
        } else if (item.Skipped) {
            // left as it was on purpose: no failure, the run's status stays 0
            FConsole.Out << batch::FormatSize(item.OldSize) << '\t'
                         << batch::FormatSize(item.NewSize) << '\t' << batch::RatioText(item)
                         << '\t' << Printable(item.Reason);
            ++FSkipped;
        } else {
            FConsole.Out << "\t\t" << batch::RatioText(item) << '\t' << item.Reason;
            FAnyFailed = true;
        }
        FConsole.Out << '\n' << std::flush;
    }
    void ShowWarning(const std::string& text, batch::TChoiceField focus) override
    {
        FConsole.Err << "brv-cli: " << text << " (" << FieldName(focus) << ")\n";
        FWarned = true;
    }
    bool Confirm(const std::string& text) override
    {
        if (!FConsole.InIsTerminal) {
            FConsole.Err << "brv-cli: no terminal to ask for confirmation on, so nothing was "
                            "done; add -y to run without the question\n";
            FNoTerminal = true;
            return false;
        }
        std::string question = text;
        for (char& c : question) {
            if (c == '\r') {
                c = '\n'; // the question's own line breaks
            }
        }
        FConsole.Err << Printable(question, '\n') << "\n[y/N] " << std::flush;
        std::string answer;
        std::getline(FConsole.In, answer);
        const std::string_view word = batch::TrimText(answer);
        const bool yes = word == "y" || word == "Y" || word == "yes" || word == "YES" ||
                         word == "Yes" || word == "是";
        FDeclined = !yes;
        return yes;
    }
    void Close() override {}

    /// Writes the two summary texts at the end of a run.
    void WriteSummary()
    {
        ClearProgress();
        FConsole.Out << FPanels[0] << '\n' << FPanels[1] << '\n';
        if (FSkipped > 0) {
            FConsole.Out << ' ' << FSkipped
                         << (FSkipped == 1 ? " file left as it was" : " files left as they were")
                         << " by the document check\n";
        }
        FConsole.Out << std::flush;
    }

    int ExitCode() const
    {
        if (FWarned || FNoTerminal) {
            return ExitUsage;
        }
        if (FDeclined) {
            return ExitDeclined;
        }
        if (FInterrupted != 0) {
            return ExitInterrupted + FInterrupted;
        }
        return FAnyFailed ? ExitFailedFiles : ExitOk;
    }
    bool Started() const { return FStarted; }

private:
    void ClearProgress()
    {
        if (FProgressShown) {
            FConsole.Err << "\r\033[K" << std::flush;
            FProgressShown = false;
        }
    }

    TConsole& FConsole;
    batch::TBatchRun* FRun = nullptr;
    std::string FPanels[2];
    bool FProgressShown = false;
    bool FStarted = false;
    bool FWarned = false;
    bool FNoTerminal = false;
    bool FDeclined = false;
    int FInterrupted = 0;
    bool FAnyFailed = false;
    int FSkipped = 0;
};

// The stored options; a settings file that was not read is told of on standard error.
void LoadSettings(TConsole& console)
{
    settings::LoadOptions();
    const std::string problem = settings::DescribeStoreProblem(settings::TakeStoreProblem());
    if (!problem.empty()) {
        console.Err << "brv-cli: " << problem << '\n';
    }
}

int RunFilter(std::span<const std::string> arguments, TConsole& console)
{
    LoadSettings(console);
    settings::TProgramOptions options = settings::ProgramOptions;
    batch::ApplyFilterSwitches(batch::SwitchText(arguments), options);
    std::string input;
    std::vector<char> block(1 << 16);
    while (console.In.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           console.In.gcount() > 0) {
        input.append(block.data(), static_cast<std::size_t>(console.In.gcount()));
    }
    if (options.Verify) {
        // The check needs the page as it came, which is also what is written when it fails.
        std::string page = input;
        engine::NormalizeBreaks(input);
        const verify::TGuardedOutput checked = verify::OptimizeChecked(input, options.Switches);
        if (checked.Check.Same()) {
            console.Out << checked.Output << std::flush;
        } else {
            console.Out << page << std::flush;
            console.Err << "brv-cli: page " << Printable(batch::CheckReason(checked.Check)) << '\n';
        }
    } else {
        engine::NormalizeBreaks(input); // where it lies: the engine then needs no copy of it
        console.Out << batch::OptimizePage(input, options.Switches) << std::flush;
    }
    if (!console.Out) {
        console.Err << "brv-cli: cannot write the output\n";
        return ExitFailedFiles;
    }
    return ExitOk;
}

// "-j N" written as two arguments becomes the switch "-jN" that the command line reads.
std::vector<std::string> JoinJobsValue(std::span<const std::string> arguments)
{
    std::vector<std::string> joined(arguments.begin(), arguments.end());
    for (std::size_t i = 2; i + 1 < joined.size(); ++i) {
        const std::string& value = joined[i + 1];
        if ((joined[i] == "-j" || joined[i] == "-J") && !value.empty() &&
            value.find_first_not_of("0123456789") == std::string::npos) {
            joined[i] += value;
            joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    return joined;
}

// The number of files compressed at once: the -j switch, by default one per processor; none
// when the switch holds no number from 1 to MaxJobs.
std::optional<int> JobsSwitch(std::span<const std::string> arguments)
{
    constexpr int MaxJobs = 1024;
    const std::string switches = batch::SwitchText(arguments);
    // two different defaults come back only when the switch is absent
    if (batch::GetSwitchValue(switches, 'j', "+") == "+" &&
        batch::GetSwitchValue(switches, 'j', "-") == "-") {
        return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 64U));
    }
    const std::string value = batch::GetSwitchValue(switches, 'j', "");
    int jobs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || jobs < 1 ||
        jobs > MaxJobs) {
        return std::nullopt;
    }
    return jobs;
}

int RunPath(std::span<const std::string> givenArguments, TConsole& console)
{
    const std::vector<std::string> arguments = JoinJobsValue(givenArguments);
    const std::optional<int> jobs = JobsSwitch(arguments);
    if (!jobs) {
        console.Err << "brv-cli: -j takes the number of files to compress at once, such as -j2 "
                       "or -j 2 (1 to 1024); nothing was done\n";
        return ExitUsage;
    }
    LoadSettings(console);
    TConsoleHost host(console);
    batch::TBatchRun run(host);
    host.Attach(run);
    run.FJobs = *jobs;
    const batch::TCommandLine commandLine = run.ReadCommandLine(batch::JoinArguments(arguments));
    if (!batch::PathReadBack(commandLine, arguments)) {
        // the command line would name another file or folder, or none at all
        console.Err << "brv-cli: this path cannot be passed on the command line (a double quote "
                       "next to a blank, a leading double quote, or a control character at its "
                       "end); nothing was done\n";
        return ExitUsage;
    }
    TTextComboBox fileBox(commandLine.FileText);
    TTextComboBox maskBox(commandLine.MaskText);
    TTextComboBox folderBox(commandLine.FolderText);
    batch::TRunChoice choice;
    choice.OptimizeFile = commandLine.OptimizeFile;
    choice.FileComboBox = &fileBox;
    choice.MaskComboBox = &maskBox;
    choice.FolderComboBox = &folderBox;
    choice.SubFolders = commandLine.SubFolders;
    run.OptimizeActionExecute(choice);
    if (host.Started()) {
        host.WriteSummary();
    }
    if (run.FLeftoversRemoved > 0) {
        console.Err << "brv-cli: removed " << run.FLeftoversRemoved
                    << " temporary file(s) left by an earlier run that was killed\n";
    }
    return host.ExitCode();
}

int RunCommand(std::span<const std::string> arguments, TConsole& console)
{
    if (arguments.size() < 2 || batch::IsBlankText(arguments[1])) {
        console.Err << HelpText;
        return ExitUsage;
    }
    const std::string& first = arguments[1];
    if (first == "--help" || first == "-h") {
        console.Out << HelpText;
        return ExitOk;
    }
    if (first == "--settings") {
        if (arguments.size() > 2) {
            console.Err << "brv-cli: --settings takes nothing after it\n";
            return ExitUsage;
        }
        LoadSettings(console);
        console.Out << settings::FormatOptionsReport(settings::ProgramOptions);
        return ExitOk;
    }
    if (first == "-") {
        return RunFilter(arguments, console);
    }
    if (first == "--restore") {
        return RunRestore(arguments, console);
    }
    if (first.starts_with("--")) {
        console.Err << "brv-cli: unknown option " << first << " (see brv-cli --help)\n";
        return ExitUsage;
    }
    return RunPath(arguments, console);
}

} // namespace

int RunCli(std::span<const std::string> arguments, TConsole& console)
{
    try {
        return RunCommand(arguments, console);
    } catch (const std::exception& failure) {
        console.Out << std::flush;
        console.Err << "\nbrv-cli: " << failure.what() << '\n';
        return ExitFailedFiles;
    }
}

} // namespace brv::cli
