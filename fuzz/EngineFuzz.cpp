// Fuzzes the HTML engine. The first byte picks the seven switches (bits 0 to 6) and the META
// list (bit 7); the rest is a file's bytes. Beyond "no crash", every run checks what holds for
// any input: the output is never longer than the input plus the one LF that ends a last line
// without one, it holds no CR, it does not depend on how the input's lines are broken, and the
// widest byte loops of this processor give what the plain loops give.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "fuzz/Check.h"

namespace {

using brv::fuzz::Require;

std::string Optimize(std::uint8_t switches,
                     std::string_view text,
                     brv::engine::TVectorPath path = brv::engine::BestVectorPath())
{
    brv::engine::TSwitches set;
    set.RemoveWhitespaces = (switches & 0x01) != 0;
    set.MergeLine = (switches & 0x02) != 0;
    set.RemoveQuotes = (switches & 0x04) != 0;
    set.UseShortTags = (switches & 0x08) != 0;
    set.RemoveComments = (switches & 0x10) != 0;
    set.RemoveMetas = (switches & 0x20) != 0;
    set.RemoveDocType = (switches & 0x40) != 0;
    // Blanks, case and empty names in the list are what users type into the options dialog.
    set.Metas = (switches & 0x80) != 0 ? " keywords ;;GENERATOR; http-equiv;" : "Generator;ProgId";
    return brv::engine::Optimize(text, set, path);
}

/// The text with every line break (CR LF, lone CR, lone LF) written as breakText.
std::string WithBreaks(std::string_view text, std::string_view breakText)
{
    std::string result;
    result.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += breakText;
        } else if (text[i] == '\n') {
            result += breakText;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t switches = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string output = Optimize(switches, text);
    Require(output.size() <= text.size() + 1, "output at most one byte longer than the input");
    Require(output.find('\r') == std::string::npos, "output holds no CR");
    Require(Optimize(switches, text, brv::engine::TVectorPath::Plain) == output,
            "the byte loops of every width give the plain loops' output");

    const std::string lf = WithBreaks(text, "\n");
    const std::string crlf = WithBreaks(text, "\r\n");
    if (lf != text)
        Require(Optimize(switches, lf) == output, "LF breaks give the same output");
    if (crlf != text)
        Require(Optimize(switches, crlf) == output, "CR LF breaks give the same output");
    return 0;
}
