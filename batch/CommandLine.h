#pragma once
// The program's command line, read once for the window and brv-cli alike.
// The line is one text: the program name, the path, then switches written as a blank, '-', a
// letter and at once its value (a run without blanks, or a text in double quotes). On/off
// switches take "+", "-" or nothing (on). Letters are found in either case; the first one counts.

#include <span>
#include <string>
#include <string_view>

#include "batch/Files.h"
#include "settings/OptionsIO.h"

namespace brv::batch {

/// What a command line asks for; the host copies it into its controls when CommandLine is set.
struct TCommandLine
{
    bool CommandLine = false;  // a path was given: one unattended run
    bool NoConfirm = false;    // -y: no confirmation question
    std::string FileText;      // the path, when no folder of that name exists
    std::string FolderText;    // the path, when it names a folder
    std::string MaskText;      // -m, else the stored mask list
    bool SubFolders = false;   // -s, else the stored choice
    bool OptimizeFile = false; // file mode unless the path named a folder
};

/// Joins the arguments (program name first) into one command line with single blanks. An
/// argument holding a blank is put in double quotes; for a switch the quotes go around its
/// value (-a"Generator; Author"), so that it reads back as it was given.
std::string JoinArguments(std::span<const std::string> arguments);

/// The switches of a command line: what follows the program name and the first argument.
std::string SwitchText(std::span<const std::string> arguments);

/// Takes the path off the front of text (quoted or up to the first blank); text keeps the rest.
/// A non-empty path sets CommandLine and goes to FolderText or FileText.
void ReadPathArgument(std::string& text, TCommandLine& result, IFileSystem& files);

/// The value written right after " -letter" in text, or defaultValue when the switch is absent.
std::string GetSwitchValue(std::string_view text, char letter, std::string_view defaultValue);

/// An on/off switch: "+" or nothing gives true, "-" false, anything else defaultValue.
bool GetSwitch(std::string_view text, char letter, bool defaultValue);

/// Applies the switches after the path: -m -y -s into result, the other options' switches into
/// options (in memory only). A switch not given keeps the value options holds.
void ApplySwitches(std::string_view text, TCommandLine& result, settings::TProgramOptions& options);

/// Applies only the switches of the engine's switch set.
void ApplyOptimizerSwitches(std::string_view text, engine::TSwitches& switches);

/// Applies the switches that brv-cli's filter takes: the engine's and the long-named ones
/// (--verify, --no-verify).
void ApplyFilterSwitches(std::string_view text, settings::TProgramOptions& options);

/// True when the line joined from arguments gave back arguments[1] as the path. The line has no
/// way to carry a path that holds a double quote next to a blank, begins with a double quote, or
/// ends in a control byte; such a path would be read as another one, so a host must not run.
bool PathReadBack(const TCommandLine& result, std::span<const std::string> arguments);

/// Reads a whole command line (program name first, any length).
TCommandLine ReadCommandLine(std::string_view commandLine,
                             IFileSystem& files,
                             settings::TProgramOptions& options);

} // namespace brv::batch
