#pragma once
// How a file's bytes become the engine's input lines. Every caller (the batch run, brv-cli's
// filter, the fuzzers) cuts files here, so that they all agree on what a line is.

#include <string_view>
#include <vector>

namespace brv::engine {

/// Cuts text into lines at CR LF, lone CR and lone LF; the views point into text.
/// A final break makes no empty last line, and empty text gives no lines at all.
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace brv::engine
