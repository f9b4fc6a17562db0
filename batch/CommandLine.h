#pragma once
// The program's arguments, read once for the window and brv-cli alike, one argument one token as
// the system hands them over: nothing is joined and split again, so any path a file may have
// reaches the run as it was typed.
//
// The product's switches are '-', a letter in either case and at once its value, in the same
// argument: on/off switches take "+", "-" or nothing (on), -m and -a take the text after the
// letter. Options of the table with a long name are "--NAME", "--NAME+" or "--NAME-", and
// "--no-NAME" for "--NAME-". Of two switches for the same
// option the first counts. brv-cli adds long options of its own; "--" ends the options. An
// argument that is no option the host knows is an error that names it: nothing runs.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/Files.h"
#include "batch/RunRequest.h"
#include "settings/OptionTable.h"
#include "settings/OptionsIO.h"

namespace brv::batch {

/// The program that reads the arguments.
enum class TArgumentHost
{
    Window, // brv: the first argument is always the path; its switches and --help, --version
    Cli,    // brv-cli: options anywhere before "--", and the long options of its own
};

/// How brv-cli shows a run's rows and totals.
enum class TOutputFormat
{
    Human, // aligned columns, readable sizes, in the user's language
    Tsv,   // tab-separated, exact byte counts
    Json,  // one JSON object per line
};

/// One switch of the option table as the arguments gave it.
struct TGivenSwitch
{
    const settings::TOptionRow* Row = nullptr;
    std::string Value; // "+", "-" or "" for an on/off switch; the text for a text switch
};

/// What the arguments ask for. Nothing here has looked at the disk or the stored settings.
struct TArguments
{
    bool Help = false;
    bool Version = false;
    bool Settings = false;
    std::optional<std::string> Path; // the one path; "-" is brv-cli's page filter
    std::vector<TGivenSwitch> Switches;
    bool Max = false;       // --max: every reduction that keeps the document
    bool NoConfirm = false; // -y
    std::optional<int> Jobs;
    bool DryRun = false;
    std::optional<std::string> OutputFolder;
    TOutputFormat Format = TOutputFormat::Human;
    bool UseSettings = false;
    bool Restore = false; // --restore: the path is a backup folder to put back
    bool Force = false;   // --force: with --restore, also over files edited since the run

    bool IsFilter() const { return Path == "-"; }
};

/// What is wrong with an argument.
enum class TArgumentProblem
{
    UnknownOption, // no option of that name
    BadValue,      // an option's value that it does not take ("-w*", "--jobs 0")
    MissingValue,  // an option that needs a value was the last argument
    ExtraPath,     // a second path
    NoPath,        // a run without a path
};

/// An argument the host cannot take, and which one.
struct TArgumentError
{
    TArgumentProblem Problem = TArgumentProblem::UnknownOption;
    std::string Argument; // the argument at fault, as given
};

/// The arguments read, or the first one at fault.
struct TArgumentReading
{
    TArguments Arguments;
    std::optional<TArgumentError> Error;
};

/// The most files brv-cli compresses at once.
inline constexpr int MaxJobs = 1024;

/// Reads the arguments that follow the program name.
TArgumentReading ReadArguments(std::span<const std::string> arguments, TArgumentHost host);

/// Applies the switches given to options (in memory only): --max first, so that the switches
/// given beside it still count, then each row given.
void ApplyGivenSwitches(const TArguments& arguments, settings::TProgramOptions& options);

/// The run the arguments ask for, none without a path: a folder run when the path names a folder,
/// else a file run. The switches go into options (in memory only) and from there into the
/// request, except the mask and the sub-folder choice, which go into the request alone and leave
/// options as they were. Jobs is 1 unless given.
std::optional<TRunRequest> RequestOfArguments(const TArguments& arguments,
                                              IFileSystem& files,
                                              settings::TProgramOptions& options);

} // namespace brv::batch
