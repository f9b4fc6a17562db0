/*
 * Turns an options record into name=value text: the engine's switch rows, the three recent-entry
 * lists by slot, the window's state and size, the program's own rows, then the settings file's
 * path. Each line ends in a newline, and the value follows the first '=' unchanged.
 */
#include "settings/OptionsReport.h"

#include "settings/OptionTable.h"

namespace brv::settings {

namespace {

void Line(std::string& out, const std::string& name, const std::string& value)
{
    out += name;
    out += '=';
    out += value;
    out += '\n';
}

void Line(std::string& out, const std::string& name, bool value)
{
    // Booleans print as the words true or false, not as 1 or 0.
    Line(out, name, std::string(value ? "true" : "false"));
}

void Line(std::string& out, const std::string& name, std::int32_t value)
{
    Line(out, name, std::to_string(value));
}

// Only filled slots are listed and they keep their slot numbers: a list with slots 1 and 3 filled
// gives Files.1 and Files.3, with no Files.2.
void Lines(std::string& out, const std::string& name, const TComboList& list)
{
    for (int slot = 1; slot <= ComboListSize; ++slot) {
        if (!list[slot].empty()) {
            Line(out, name + '.' + std::to_string(slot), list[slot]);
        }
    }
}

} // namespace

std::string FormatOptionsReport(const TProgramOptions& options)
{
    std::string out;
    // The engine's switch set first, then the lists and the window, then the program's options.
    const auto rows = [&](bool ofEngine) {
        for (const TOptionRow& row : OptionTable) {
            if (row.OfEngine != ofEngine) {
                continue;
            }
            const std::string name(row.StoredName);
            if (row.Switch != nullptr) {
                Line(out, name, row.SwitchOf(options));
            } else {
                Line(out, name, row.TextOf(options));
            }
        }
    };
    rows(true);
    Lines(out, "Files", options.Files);
    Lines(out, "Masks", options.Masks);
    Lines(out, "Folders", options.Folders);
    // The one-byte state prints as its number, 0 to 255.
    Line(out, "WindowState", std::int32_t{options.WindowState});
    Line(out, "WindowWidth", options.WindowWidth);
    Line(out, "WindowHeight", options.WindowHeight);
    Line(out, "OpenDialogFilterIndex", options.OpenDialogFilterIndex);
    rows(false);
    Line(out, "Store", SettingsFilePath().string());
    return out;
}

} // namespace brv::settings
