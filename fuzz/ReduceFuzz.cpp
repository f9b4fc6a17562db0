// Fuzzes the extra reductions. The first byte picks them (bits 0 to 4) and whether rewritten values
// may lose their quotes (bit 5); the rest is a page as the seven leave it. Beyond "no crash", every
// run checks what holds for any input: the tokens give the page back byte for byte, the output is
// never longer than the page, and with every reduction off it is the page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Reduce.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brv::engine;
    using brv::fuzz::Require;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t bits = data[0];
    const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
    TSwitches switches;
    switches.ShortDocType = (bits & 0x01) != 0;
    switches.DefaultAttributes = (bits & 0x02) != 0;
    switches.OptionalEndTags = (bits & 0x04) != 0;
    switches.StyleAttributes = (bits & 0x08) != 0;
    switches.ClassLists = (bits & 0x10) != 0;
    switches.RemoveQuotes = (bits & 0x20) != 0;

    Require(JoinTokens(Tokenize(page)) == page, "the tokens join to the page");
    const std::string output = ApplyExtraReductions(page, switches);
    Require(output.size() <= page.size(), "a reduction never lengthens the page");
    Require(ApplyExtraReductions(page, WithoutExtraReductions(switches)) == page,
            "with every reduction off the page stays as it is");
    return 0;
}
