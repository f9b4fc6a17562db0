#pragma once
// The options a user chooses, one row each: the name under which the store and the settings
// report keep it, its command-line letter, where it lives in the record and its first-start
// value. The defaults, the store's reads and writes, the report, the command-line switches and
// the options dialog all walk these rows, so that a new option is one more row.

#include <span>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "settings/OptionsIO.h"

namespace brv::settings {

/// One option: an on/off switch (Switch set) or a text (Text set).
struct TOptionRow
{
    std::string_view StoredName;
    char Letter; // the command-line switch, lower case; '\0' for none
    bool& (*Switch)(TProgramOptions&);
    std::string& (*Text)(TProgramOptions&);
    bool DefaultOn;
    std::string_view DefaultText;
    bool OfEngine;             // part of the engine's switch set, which the page filter takes alone
    std::string_view LongName; // brv-cli's "--name" (with "+" or "-" after it too); empty for none
    // A value missing or unusable in the store reads as the default, the others keep theirs:
    // an option added after stores were written must not put those stores back to defaults.
    // The store reads a missing text as empty, so such a row's empty text reads as the default.
    bool FallsBackAlone = false;

    const bool& SwitchOf(const TProgramOptions& options) const
    {
        return Switch(const_cast<TProgramOptions&>(options));
    }
    const std::string& TextOf(const TProgramOptions& options) const
    {
        return Text(const_cast<TProgramOptions&>(options));
    }
};

namespace rows {

template <bool engine::TSwitches::*Member>
constexpr TOptionRow Reduction(std::string_view name, char letter, bool on)
{
    return {name,
            letter,
            [](TProgramOptions& o) -> bool& { return o.Switches.*Member; },
            nullptr,
            on,
            {},
            true,
            {}};
}

template <std::string engine::TSwitches::*Member>
constexpr TOptionRow ReductionText(std::string_view name, char letter, std::string_view text)
{
    return {name,
            letter,
            nullptr,
            [](TProgramOptions& o) -> std::string& { return o.Switches.*Member; },
            false,
            text,
            true,
            {}};
}

/// A reduction beyond the seven: off at first, switched by its long name only. Stores written
/// before it existed lack it.
template <bool engine::TSwitches::*Member>
constexpr TOptionRow MoreReduction(std::string_view name, std::string_view longName)
{
    return {name,
            '\0',
            [](TProgramOptions& o) -> bool& { return o.Switches.*Member; },
            nullptr,
            false,
            {},
            true,
            longName,
            true};
}

/// An option of the program switched by its long name only, added after stores were written.
template <bool TProgramOptions::*Member>
constexpr TOptionRow LongSwitch(std::string_view name, std::string_view longName, bool on)
{
    return {name,
            '\0',
            [](TProgramOptions& o) -> bool& { return o.*Member; },
            nullptr,
            on,
            {},
            false,
            longName,
            true};
}

template <bool TProgramOptions::*Member>
constexpr TOptionRow Switch(std::string_view name, char letter, bool on)
{
    return {name,
            letter,
            [](TProgramOptions& o) -> bool& { return o.*Member; },
            nullptr,
            on,
            {},
            false,
            {}};
}

/// A text of the program that no switch sets, added after stores were written.
template <std::string TProgramOptions::*Member>
constexpr TOptionRow LateText(std::string_view name, std::string_view text)
{
    return {name,
            '\0',
            nullptr,
            [](TProgramOptions& o) -> std::string& { return o.*Member; },
            false,
            text,
            false,
            {},
            true};
}

template <std::string TProgramOptions::*Member>
constexpr TOptionRow Text(std::string_view name, char letter, std::string_view text)
{
    return {name,
            letter,
            nullptr,
            [](TProgramOptions& o) -> std::string& { return o.*Member; },
            false,
            text,
            false,
            {}};
}

} // namespace rows

/// Every option the user chooses, in the order the settings report lists them.
inline constexpr TOptionRow OptionTable[] = {
    rows::Reduction<&engine::TSwitches::RemoveWhitespaces>("RemoveWhitespaces", 'w', true),
    rows::Reduction<&engine::TSwitches::MergeLine>("MergeLine", 'l', true),
    rows::Reduction<&engine::TSwitches::RemoveQuotes>("RemoveQuotes", 'q', true),
    rows::Reduction<&engine::TSwitches::UseShortTags>("UseShortTags", 't', true),
    rows::Reduction<&engine::TSwitches::RemoveComments>("RemoveComments", 'c', true),
    rows::Reduction<&engine::TSwitches::RemoveMetas>("RemoveMetas", 'e', true),
    // Off at first: without its DOCTYPE a page written for standards mode is drawn in quirks
    // mode, and most real pages then look different.
    rows::Reduction<&engine::TSwitches::RemoveDocType>("RemoveDocType", 'd', false),
    rows::ReductionText<&engine::TSwitches::Metas>("Metas", 'a', "Generator;ProgId"),
    rows::MoreReduction<&engine::TSwitches::ShortDocType>("ShortDocType", "short-doctype"),
    rows::MoreReduction<&engine::TSwitches::DefaultAttributes>("DefaultAttributes",
                                                               "default-attributes"),
    rows::MoreReduction<&engine::TSwitches::OptionalEndTags>("OptionalEndTags",
                                                             "optional-end-tags"),
    rows::MoreReduction<&engine::TSwitches::StyleAttributes>("StyleAttributes", "style-attributes"),
    rows::MoreReduction<&engine::TSwitches::ClassLists>("ClassLists", "class-lists"),
    rows::Text<&TProgramOptions::MaskValue>("MaskValue", 'm', "*.htm;*.html"),
    rows::Switch<&TProgramOptions::SubFolders>("SubFolders", 's', true),
    rows::Switch<&TProgramOptions::OptimizeFile>("OptimizeFile", '\0', true),
    rows::Switch<&TProgramOptions::Backup>("Backup", 'b', true),
    rows::LongSwitch<&TProgramOptions::Verify>("Verify", "verify", true),
    // The window's own choice: brv-cli follows the locale alone.
    rows::LateText<&TProgramOptions::Language>("Language", "auto"),
};

/// The row stored under name; none for a name no option has.
const TOptionRow* FindOptionRow(std::string_view storedName);

/// Sets every option of the table to its first-start value.
void SetOptionDefaults(TProgramOptions& options);

/// The engine's switch set as a first start has it.
engine::TSwitches DefaultSwitches();

} // namespace brv::settings
