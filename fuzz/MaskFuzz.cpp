// Fuzzes the mask matcher. The input is a file name, a NUL, and a mask list; without a NUL the
// same bytes serve as both. Besides "no crash and no runaway backtracking", every run checks
// rules that hold for any name and mask: a list matches when one of its trimmed pieces does,
// a name without wildcards matches itself, '*' around a matching mask still matches, and the
// case of ASCII letters in the name does not matter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch/Run.h"
#include "fuzz/Check.h"
#include "text/Ascii.h"

namespace {

using brv::batch::MatchesMask;
using brv::batch::MatchesMaskList;
using brv::fuzz::Require;
using brv::text::TrimControls;

bool AnyPieceMatches(std::string_view name, std::string_view maskList)
{
    bool any = false;
    while (true) {
        const std::size_t semicolon = maskList.find(';');
        any = MatchesMask(name, TrimControls(maskList.substr(0, semicolon))) || any;
        if (semicolon == std::string_view::npos)
            return any;
        maskList.remove_prefix(semicolon + 1);
    }
}

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

std::string SwapCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view name = input.substr(0, nul);
    const std::string_view maskList = nul == std::string_view::npos ? input : input.substr(nul + 1);

    const bool listMatches = MatchesMaskList(name, maskList);
    brv::batch::IsValidMaskList(maskList);
    Require(listMatches == AnyPieceMatches(name, maskList),
            "a list matches when one piece matches");

    const std::string_view mask = TrimControls(maskList.substr(0, maskList.find(';')));
    const bool matches = MatchesMask(name, mask);
    if (matches) {
        Require(MatchesMask(name, "*" + std::string(mask)), "'*' before a matching mask matches");
        Require(MatchesMask(name, std::string(mask) + "*"), "'*' after a matching mask matches");
    }
    if (mask.find('[') == std::string_view::npos && IsAscii(name))
        Require(MatchesMask(SwapCase(name), mask) == matches, "ASCII case does not matter");
    if (!name.empty()) {
        Require(MatchesMask(name, "*"), "'*' matches every name");
        if (name.find_first_of("*?[") == std::string_view::npos)
            Require(MatchesMask(name, name), "a name without wildcards matches itself");
    }
    return 0;
}
