/*
 * Walks the option rows to find one by its stored name and to put each option at its first-start
 * value.
 */
#include "settings/OptionTable.h"

namespace brv::settings {

const TOptionRow* FindOptionRow(std::string_view storedName)
{
    for (const TOptionRow& row : OptionTable) {
        if (row.StoredName == storedName) {
            return &row;
        }
    }
    return nullptr;
}

void SetOptionDefaults(TProgramOptions& options)
{
    for (const TOptionRow& row : OptionTable) {
        // Each row sets either Switch or Text, so a row without Switch writes its default text.
        if (row.Switch != nullptr) {
            row.Switch(options) = row.DefaultOn;
        } else {
            row.Text(options) = std::string(row.DefaultText);
        }
    }
}

engine::TSwitches DefaultSwitches()
{
    TProgramOptions options;
    SetOptionDefaults(options);
    return options.Switches;
}

} // namespace brv::settings
