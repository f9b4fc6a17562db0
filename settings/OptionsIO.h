#pragma once
// The persisted options record and the operations that load and store it.
// A read that fails puts the options back to their first-start values; a failing write silently
// ends the storing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "settings/ComboList.h"

namespace brv::settings {

/// Every setting that outlives the process.
struct TProgramOptions
{
    engine::TSwitches Switches;
    TComboList Files;
    TComboList Masks;
    TComboList Folders;
    std::uint8_t WindowState = 0; // 0 normal, 1 minimized, 2 maximized
    std::int32_t WindowWidth = 0;
    std::int32_t WindowHeight = 0;
    std::int32_t OpenDialogFilterIndex = 0;
    std::string MaskValue;
    bool SubFolders = false;
    bool OptimizeFile = false;
    bool Backup = false;
    bool Verify = false;  // a page is rewritten only when the document check finds it unchanged
    std::string Language; // the window's language from its next start: "auto", "zh" or "en"

    bool operator==(const TProgramOptions&) const = default;
};

/// The one live record of the process; all zero until LoadOptions runs.
extern TProgramOptions ProgramOptions;

/// The results list's columns as the store sees them; the window implements it over its view.
class IColumnWidths
{
public:
    virtual ~IColumnWidths() = default;
    virtual int Count() const = 0;
    virtual int Width(int column) const = 0;
    virtual void SetWidth(int column, int width) = 0;
};

/// Fills ProgramOptions from the store and sets the column widths it holds; never fails.
void LoadOptions(IColumnWidths* columns = nullptr);

enum class TStoreProblem;

/// Why the settings file was not read by the last LoadOptions (the options are then the
/// defaults, and the file is never written), told once: None afterwards, and when it was read.
TStoreProblem TakeStoreProblem();

/// The problem in plain words for brv-cli: "... is not a regular file; running on the defaults".

/// Writes ProgramOptions and the column widths to the store; never fails.
void SaveOptions(const IColumnWidths* columns = nullptr);

/// The stored "ShowAd" value; true when it cannot be read.
bool ReadShowAd();

/// The text option storedName as the store holds it, read alone before the record is loaded (the
/// window's language is chosen before its first window): its default when missing or unusable.
std::string ReadOptionText(std::string_view storedName);

/// The file the store lives in ($XDG_CONFIG_HOME, else ~/.config).
std::filesystem::path SettingsFilePath();

class TRegistry;

/// Reads slots 1 to 8 of list from sub-key keyName; a missing or non-text value gives an empty
/// slot.
void ReadComboList(TRegistry& registry, const std::string& keyName, TComboList& list);

/// Writes all eight slots of list to sub-key keyName, empty slots as empty texts.
void WriteComboList(TRegistry& registry, const std::string& keyName, const TComboList& list);

/// Sets each column's width from sub-key keyName; a column without a stored number keeps its width.
void ReadColumnWidths(TRegistry& registry, const std::string& keyName, IColumnWidths* columns);

/// Writes each column's width to sub-key keyName.
void WriteColumnWidths(TRegistry& registry,
                       const std::string& keyName,
                       const IColumnWidths* columns);

} // namespace brv::settings
