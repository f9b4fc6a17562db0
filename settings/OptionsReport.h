#pragma once
// The options record as text, for a user who wants to see what a run will use.

#include <string>

#include "settings/OptionsIO.h"

namespace brv::settings {

/// One "Name=value" line per field in the record's order, one line per non-empty slot of each
/// list ("Masks.1=*.htm;*.html"), and a last line "Store=" with the settings file.
std::string FormatOptionsReport(const TProgramOptions& options);

} // namespace brv::settings
