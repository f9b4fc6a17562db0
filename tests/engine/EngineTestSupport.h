#pragma once
// Shared by the engine's tests: run the engine over a text with switches named by the letters of
// the command line (w l q t c d e), and check tables of such runs.

#include <span>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "text/Ascii.h"

namespace brv::engine::test {

/// One run of the engine: the input text, the switch letters, the output.
struct TOptCase
{
    const char* Name;
    std::string_view Input;
    std::string_view Switches; // w RemoveWhitespaces, l MergeLine, q RemoveQuotes,
                               // t UseShortTags, c RemoveComments, d RemoveDocType, e RemoveMetas
    std::string_view Expected;
    std::string_view Metas = "";
};

/// The switch set of the letters, with metas as its META names.
TSwitches SwitchesOf(std::string_view letters, std::string_view metas = {});

/// The engine's output for text.
std::string Run(std::string_view text, std::string_view letters, std::string_view metas = {});

/// Checks every row as written and again with all letters in upper case, since names of tags
/// and attributes must match in any case.
void ExpectCases(std::span<const TOptCase> cases);

} // namespace brv::engine::test
