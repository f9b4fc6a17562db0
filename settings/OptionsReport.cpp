#include "settings/OptionsReport.h"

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
    Line(out, name, std::string(value ? "true" : "false"));
}

void Line(std::string& out, const std::string& name, std::int32_t value)
{
    Line(out, name, std::to_string(value));
}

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
    const TOptimizerOptions& switches = options.OptimizerOptions;
    Line(out, "RemoveWhitespaces", switches.RemoveWhitespaces);
    Line(out, "MergeLine", switches.MergeLine);
    Line(out, "RemoveQuotes", switches.RemoveQuotes);
    Line(out, "UseShortTags", switches.UseShortTags);
    Line(out, "RemoveComments", switches.RemoveComments);
    Line(out, "RemoveMetas", switches.RemoveMetas);
    Line(out, "RemoveDocType", switches.RemoveDocType);
    Line(out, "Metas", switches.Metas);
    Lines(out, "Files", options.Files);
    Lines(out, "Masks", options.Masks);
    Lines(out, "Folders", options.Folders);
    Line(out, "WindowState", std::int32_t{options.WindowState});
    Line(out, "WindowWidth", options.WindowWidth);
    Line(out, "WindowHeight", options.WindowHeight);
    Line(out, "OpenDialogFilterIndex", options.OpenDialogFilterIndex);
    Line(out, "MaskValue", options.MaskValue);
    Line(out, "SubFolders", options.SubFolders);
    Line(out, "OptimizeFile", options.OptimizeFile);
    Line(out, "Backup", options.Backup);
    Line(out, "Store", SettingsFilePath().string());
    return out;
}

} // namespace brv::settings
