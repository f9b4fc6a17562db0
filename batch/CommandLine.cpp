#include "batch/CommandLine.h"

#include <optional>
#include <utility>

#include "batch/Text.h"
#include "engine/Reduce.h"
#include "settings/OptionTable.h"

namespace brv::batch {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An argument as it must stand in the joined line to be read back as one item.
std::string QuoteArgument(const std::string& argument, bool isSwitch)
{
    if (argument.find(' ') == std::string::npos || argument.find('"') != std::string::npos) {
        return argument; // nothing to protect, or the user has quoted it already
    }
    if (isSwitch && argument.size() > 2 && argument[0] == '-' && IsAsciiLetter(argument[1])) {
        return argument.substr(0, 2) + '"' + argument.substr(2) + '"';
    }
    return '"' + argument + '"';
}

// Removes the program name from the front of a command line that ends in a blank.
void DropProgramName(std::string& text)
{
    if (!text.empty() && text[0] == '"') {
        text.erase(0, 1);
        const std::size_t quote = text.find('"');
        text.erase(0, quote == std::string::npos ? text.size() : quote + 2);
    } else {
        text.erase(0, text.find(' ') + 1);
    }
}

// Takes the first item (quoted, or up to the first blank) off text; the rest stays in text.
std::string TakeFirstItem(std::string& text)
{
    if (IsBlankText(text)) {
        return {};
    }
    text = std::string(TrimText(text)) + ' ';
    std::string item;
    if (text[0] == '"') {
        text.erase(0, 1);
        const std::size_t quote = text.find('"');
        if (quote == std::string::npos) {
            return {}; // an unclosed quote gives no path at all
        }
        item = text.substr(0, quote);
        text.erase(0, quote + 2);
    } else {
        const std::size_t blank = text.find(' ');
        item = text.substr(0, blank);
        text.erase(0, blank + 1);
    }
    return item;
}

} // namespace

std::string JoinArguments(std::span<const std::string> arguments)
{
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            line += ' ';
        }
        line += QuoteArgument(arguments[i], i >= 2);
    }
    return line;
}

std::string SwitchText(std::span<const std::string> arguments)
{
    std::string text = JoinArguments(arguments) + ' ';
    DropProgramName(text);
    TakeFirstItem(text);
    return text;
}

void ReadPathArgument(std::string& text, TCommandLine& result, IFileSystem& files)
{
    const std::string path = TakeFirstItem(text);
    if (path.empty()) {
        return;
    }
    result.CommandLine = true;
    if (files.FolderExists(path)) {
        result.FolderText = path;
    } else {
        result.FileText = path;
    }
}

std::string GetSwitchValue(std::string_view text, char letter, std::string_view defaultValue)
{
    std::string t = " " + std::string(TrimText(text)) + " ";
    const std::string key = UpperAscii(std::string(" -") + letter);
    const std::size_t found = UpperAscii(t).find(key); // values keep their case
    if (found == std::string::npos) {
        return std::string(defaultValue);
    }
    t.erase(0, found + key.size());
    if (!t.empty() && t[0] == '"') {
        const std::size_t quote = t.find('"', 1);
        return quote == std::string::npos ? std::string() : t.substr(1, quote - 1);
    }
    return t.substr(0, t.find(' '));
}

bool GetSwitch(std::string_view text, char letter, bool defaultValue)
{
    const std::string value = GetSwitchValue(text, letter, defaultValue ? "+" : "-");
    if (value == "+" || value.empty()) {
        return true;
    }
    if (value == "-") {
        return false;
    }
    return defaultValue;
}

namespace {

// The value of the long switch "--name" in text: "+" or "-" right after the name, "" for the
// name alone, none when it is not there. Names count in either case.
std::optional<std::string> GetLongSwitch(std::string_view text, std::string_view name)
{
    const std::string t = UpperAscii(" " + std::string(TrimText(text)) + " ");
    const std::string key = UpperAscii(" --" + std::string(name));
    for (std::size_t found = t.find(key); found != std::string::npos;
         found = t.find(key, found + 1)) {
        const std::string_view rest = std::string_view(t).substr(found + key.size());
        if (rest.starts_with(' ')) {
            return std::string();
        }
        if ((rest.starts_with('+') || rest.starts_with('-')) && rest.substr(1).starts_with(' ')) {
            return std::string(1, rest[0]);
        }
    }
    return std::nullopt;
}

// Applies the switches of the table's rows (only the engine's, when engineOnly) to options.
// --max comes first: the switches given beside it still count.
void ApplyRows(std::string_view text, settings::TProgramOptions& options, bool engineOnly)
{
    if (GetLongSwitch(text, "max") == "") {
        options.Switches = engine::WithMaxReductions(std::move(options.Switches));
    }
    for (const settings::TOptionRow& row : settings::OptionTable) {
        if (!row.LongName.empty() && row.Switch != nullptr) {
            std::optional<std::string> value = GetLongSwitch(text, row.LongName);
            if (GetLongSwitch(text, "no-" + std::string(row.LongName)) == "") {
                value = "-"; // "--no-NAME" is "--NAME-"
            }
            if (value.has_value()) {
                row.Switch(options) = *value != "-";
            }
            continue;
        }
        if (row.Letter == '\0' || (engineOnly && !row.OfEngine)) {
            continue;
        }
        if (row.Switch != nullptr) {
            row.Switch(options) = GetSwitch(text, row.Letter, row.Switch(options));
        } else {
            row.Text(options) = GetSwitchValue(text, row.Letter, row.Text(options));
        }
    }
}

} // namespace

void ApplyOptimizerSwitches(std::string_view text, engine::TSwitches& switches)
{
    settings::TProgramOptions options;
    options.Switches = std::move(switches);
    ApplyRows(text, options, true);
    switches = std::move(options.Switches);
}

void ApplyFilterSwitches(std::string_view text, settings::TProgramOptions& options)
{
    ApplyRows(text, options, true);
}

void ApplySwitches(std::string_view text, TCommandLine& result, settings::TProgramOptions& options)
{
    // The mask and the sub-folder choice go to the host's controls; the stored ones stay.
    const std::string storedMask = options.MaskValue;
    const bool storedSubFolders = options.SubFolders;
    ApplyRows(text, options, false);
    result.MaskText = std::exchange(options.MaskValue, storedMask);
    result.SubFolders = std::exchange(options.SubFolders, storedSubFolders);
    result.NoConfirm = GetSwitch(text, 'y', false);
}

bool PathReadBack(const TCommandLine& result, std::span<const std::string> arguments)
{
    const std::string& path = result.FolderText.empty() ? result.FileText : result.FolderText;
    return result.CommandLine && arguments.size() > 1 && path == arguments[1];
}

TCommandLine ReadCommandLine(std::string_view commandLine,
                             IFileSystem& files,
                             settings::TProgramOptions& options)
{
    TCommandLine result;
    std::string text = std::string(commandLine) + ' ';
    DropProgramName(text);
    ReadPathArgument(text, result, files);
    if (result.CommandLine) {
        ApplySwitches(text, result, options);
        result.OptimizeFile = result.FolderText.empty();
    }
    return result;
}

} // namespace brv::batch
