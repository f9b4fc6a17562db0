#pragma once
// Shared by the engine's tests: run the optimizer over a text with switches named by the letters
// of the command line (w l q t c d e), and check tables of such runs.

#include <span>
#include <string>
#include <string_view>

#include "engine/Optimize.h"

namespace brv::engine::test {

/// One run of the optimizer: the input text (cut into lines), the switch letters, the output.
struct TOptCase
{
    const char* Name;
    std::string_view Input;
    std::string_view Switches; // w RemoveWhitespaces, l MergeLine, q RemoveQuotes,
                               // t UseShortTags, c RemoveComments, d RemoveDocType, e RemoveMetas
    std::string_view Expected;
    std::string_view Metas = "";
};

/// An optimizer with the switches of the letters on and Metas set.
void SetSwitches(THTMLOptimizer& optimizer, std::string_view switches, std::string_view metas = {});

/// The optimizer's output for text, cut into lines as a file would be.
std::string Optimize(std::string_view text, std::string_view switches, std::string_view metas = {});

/// text with the ASCII letters a-z made upper case.
std::string AsciiUpper(std::string_view text);

/// Checks every row as written and again with all letters in upper case, since names of tags
/// and attributes must match in any case.
void ExpectCases(std::span<const TOptCase> cases);

} // namespace brv::engine::test
