#pragma once
// A quick look at how deeply a page nests its elements, before the parser sees it. The parser
// searches the open elements at each tag, so its time grows with the square of the nesting; a
// page nested thousands deep would hold a run up for minutes.

#include <cstdint>
#include <string_view>

namespace brv::verify {

/// What the look found: the deepest nesting and the open elements summed over the tags.
struct TNesting
{
    std::size_t Depth = 0;
    std::uint64_t Cost = 0;
};

/// The nesting of a page's elements as its tags open and close them, counted from above: tags
/// that a parser closes without an end tag are counted as open.
TNesting MeasureNesting(std::string_view page);

/// The largest cost the check takes on; beyond it the parser would take seconds.
inline constexpr std::uint64_t MaxNestingCost = 50'000'000;

} // namespace brv::verify
