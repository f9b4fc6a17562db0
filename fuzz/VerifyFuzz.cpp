// Fuzzes the document check. The first byte picks the switches (bit 0 short tags, bit 1 comment
// removal, bit 2 META removal); the rest is a page, or two pages split at the first NUL byte.
// Without a NUL the second page is what the engine makes of the first under all its reductions
// but the DOCTYPE's, the pairs the check meets in a run. Every input must give a verdict without
// a crash, a page must be the same as itself, and the verdict must not depend on the order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "fuzz/Check.h"
#include "verify/Verify.h"

namespace {

using brv::fuzz::Require;

std::string Reduced(std::string_view text, brv::verify::TSwitches switches)
{
    switches.RemoveWhitespaces = true;
    switches.MergeLine = true;
    switches.RemoveQuotes = true;
    return brv::engine::Optimize(text, switches);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    brv::verify::TSwitches switches;
    switches.UseShortTags = (data[0] & 0x01) != 0;
    switches.RemoveComments = (data[0] & 0x02) != 0;
    switches.RemoveMetas = (data[0] & 0x04) != 0;
    switches.Metas = "Generator; keywords";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = text.find('\0');
    const std::string_view before = text.substr(0, nul);
    const std::string after = nul == std::string_view::npos ? Reduced(before, switches)
                                                            : std::string(text.substr(nul + 1));

    Require(brv::verify::CheckPage(before, before, switches).Same(), "a page is itself");
    Require(brv::verify::CheckPage(after, after, switches).Same(), "the other page is itself");
    const auto forward = brv::verify::CheckPage(before, after, switches).Difference.Kind;
    const auto backward = brv::verify::CheckPage(after, before, switches).Difference.Kind;
    Require(forward == backward, "the verdict does not depend on the order");
    return 0;
}
