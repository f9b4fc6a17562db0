#include "settings/OptionsIO.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>

#include "settings/OptionTable.h"
#include "settings/Registry.h"

namespace brv::settings {

TProgramOptions ProgramOptions;

namespace {

TStoreProblem LastStoreProblem = TStoreProblem::None;

// Every operation starts at the program key, creating it (in memory) when it is missing.
void OpenProgramKey(TRegistry& registry)
{
    registry.OpenKey("Software", true);
    registry.OpenKey("Brevitor", true);
}

// Runs body with sub-key keyName of the current key current, then returns to the current key.
template <class TBody> void InSubKey(TRegistry& registry, const std::string& keyName, TBody body)
{
    const std::string parent = registry.CurrentPath();
    registry.OpenKey(keyName, true);
    body();
    registry.OpenKey("\\" + parent, true);
}

void SetDefaults(TProgramOptions& options)
{
    options.WindowState = 0;
    options.WindowWidth = 630;
    options.WindowHeight = 460;
    options.OpenDialogFilterIndex = 0;
    SetOptionDefaults(options);
}

void SetRowDefault(const TOptionRow& row, TProgramOptions& options)
{
    if (row.Switch != nullptr) {
        row.Switch(options) = row.DefaultOn;
    } else {
        row.Text(options) = std::string(row.DefaultText);
    }
}

// Reads one row; a failure leaves by exception unless the row falls back alone. The store reads a
// missing text as empty, so for such a row an empty text is missing too.
void ReadRow(TRegistry& registry, const TOptionRow& row, TProgramOptions& options)
{
    const std::string name(row.StoredName);
    try {
        if (row.Switch != nullptr) {
            row.Switch(options) = registry.ReadBool(name);
        } else {
            row.Text(options) = registry.ReadString(name);
            if (row.FallsBackAlone && row.Text(options).empty()) {
                SetRowDefault(row, options);
            }
        }
    } catch (const TRegistryError&) {
        if (!row.FallsBackAlone) {
            throw;
        }
        SetRowDefault(row, options);
    }
}

// Reads the rows of the engine's switch set, or the others; a failure leaves by exception.
void ReadRows(TRegistry& registry, TProgramOptions& options, bool ofEngine)
{
    for (const TOptionRow& row : OptionTable) {
        if (row.OfEngine == ofEngine) {
            ReadRow(registry, row, options);
        }
    }
}

void WriteRows(TRegistry& registry, const TProgramOptions& options, bool ofEngine)
{
    for (const TOptionRow& row : OptionTable) {
        if (row.OfEngine != ofEngine) {
            continue;
        }
        const std::string name(row.StoredName);
        if (row.Switch != nullptr) {
            registry.WriteBool(name, row.SwitchOf(options));
        } else {
            registry.WriteString(name, row.TextOf(options));
        }
    }
}

// Reads every value that has no fallback of its own; the first failure leaves by exception.
// The program's own options come before the column widths and the engine's after them, so a
// record broken in its switches still gets its stored widths.
void ReadOptions(TRegistry& registry, TProgramOptions& options, IColumnWidths* columns)
{
    ReadComboList(registry, "Files", options.Files);
    ReadComboList(registry, "Masks", options.Masks);
    ReadComboList(registry, "Folders", options.Folders);
    // The state is one byte: a stored 258 is 2.
    options.WindowState = static_cast<std::uint8_t>(registry.ReadInteger("WindowState") & 0xFF);
    options.WindowWidth = registry.ReadInteger("WindowWidth");
    options.WindowHeight = registry.ReadInteger("WindowHeight");
    ReadRows(registry, options, false);
    ReadColumnWidths(registry, "FileColumns", columns);
    try {
        options.OpenDialogFilterIndex = registry.ReadInteger("OpenDialogFilterIndex");
    } catch (const TRegistryError&) {
        options.OpenDialogFilterIndex = 0; // no file type chosen yet
    }
    ReadRows(registry, options, true);
}

} // namespace

std::filesystem::path SettingsFilePath()
{
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is not a valid setting and is ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            const passwd* entry = ::getpwuid(::getuid());
            home = entry != nullptr ? entry->pw_dir : "";
        }
        base = std::filesystem::path(home) / ".config";
    }
    return base / "brevitor" / "settings.json";
}

void ReadComboList(TRegistry& registry, const std::string& keyName, TComboList& list)
{
    InSubKey(registry, keyName, [&] {
        for (int slot = 1; slot <= ComboListSize; ++slot) {
            try {
                list[slot] = registry.ReadString(std::to_string(slot));
            } catch (const TRegistryError&) {
                list[slot].clear(); // a slot of another kind is lost alone
            }
        }
    });
}

void WriteComboList(TRegistry& registry, const std::string& keyName, const TComboList& list)
{
    InSubKey(registry, keyName, [&] {
        for (int slot = 1; slot <= ComboListSize; ++slot) {
            registry.WriteString(std::to_string(slot), list[slot]);
        }
    });
}

void ReadColumnWidths(TRegistry& registry, const std::string& keyName, IColumnWidths* columns)
{
    InSubKey(registry, keyName, [&] {
        const int count = columns != nullptr ? columns->Count() : 0;
        for (int column = 0; column < count; ++column) {
            try {
                columns->SetWidth(column, registry.ReadInteger(std::to_string(column)));
            } catch (const TRegistryError&) {
                // the column keeps the width it has
            }
        }
    });
}

void WriteColumnWidths(TRegistry& registry,
                       const std::string& keyName,
                       const IColumnWidths* columns)
{
    InSubKey(registry, keyName, [&] {
        const int count = columns != nullptr ? columns->Count() : 0;
        for (int column = 0; column < count; ++column) {
            registry.WriteInteger(std::to_string(column), columns->Width(column));
        }
    });
}

void LoadOptions(IColumnWidths* columns)
{
    try {
        TRegistry registry;
        LastStoreProblem = registry.Problem();
        OpenProgramKey(registry);
        try {
            ReadOptions(registry, ProgramOptions, columns);
        } catch (const TRegistryError&) {
            // Any other failing read means the stored record cannot be trusted as a whole; the
            // lists and the column widths read so far stand on their own and stay.
            SetDefaults(ProgramOptions);
            AddComboListItem(ProgramOptions.Masks, ProgramOptions.MaskValue);
        }
        registry.CloseKey();
    } catch (const std::exception&) {
        // Settings trouble never reaches the user; the record keeps what it holds.
    }
}

void SaveOptions(const IColumnWidths* columns)
{
    // The first refused write ends the storing; the writes before it reach the file when the
    // store is released on the way out.
    try {
        TRegistry registry;
        OpenProgramKey(registry);
        const TProgramOptions& options = ProgramOptions;
        WriteComboList(registry, "Files", options.Files);
        WriteComboList(registry, "Masks", options.Masks);
        WriteComboList(registry, "Folders", options.Folders);
        registry.WriteInteger("WindowState", options.WindowState);
        registry.WriteInteger("WindowWidth", options.WindowWidth);
        registry.WriteInteger("WindowHeight", options.WindowHeight);
        WriteRows(registry, options, false);
        WriteColumnWidths(registry, "FileColumns", columns);
        registry.WriteInteger("OpenDialogFilterIndex", options.OpenDialogFilterIndex);
        WriteRows(registry, options, true);
        registry.CloseKey();
    } catch (const std::exception&) {
        // Settings trouble never reaches the user.
    }
}

TStoreProblem TakeStoreProblem()
{
    return std::exchange(LastStoreProblem, TStoreProblem::None);
}

bool ReadShowAd()
{
    try {
        TRegistry registry;
        OpenProgramKey(registry);
        return registry.ReadBool("ShowAd");
    } catch (const std::exception&) {
        return true;
    }
}

std::string ReadOptionText(std::string_view storedName)
{
    const TOptionRow& row = *FindOptionRow(storedName);
    TProgramOptions options;
    SetRowDefault(row, options);
    try {
        TRegistry registry;
        OpenProgramKey(registry);
        ReadRow(registry, row, options);
    } catch (const std::exception&) {
        SetRowDefault(row, options); // settings trouble never reaches the user
    }
    return row.TextOf(options);
}

} // namespace brv::settings
