/*
 * Turns a string of switch letters into TSwitches and runs Optimize with it. Each of w l q t c d e
 * sets one field when it occurs anywhere in the string, and other letters, order and repeats don't
 * matter. ExpectCases then checks each row twice: as written, and with input, metas and expected
 * output all upper-cased.
 */
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace brv::engine::test {

TSwitches SwitchesOf(std::string_view letters, std::string_view metas)
{
    const auto on = [letters](char letter) {
        return letters.find(letter) != std::string_view::npos;
    };
    TSwitches switches;
    switches.RemoveWhitespaces = on('w');
    switches.MergeLine = on('l');
    switches.RemoveQuotes = on('q');
    switches.UseShortTags = on('t');
    switches.RemoveComments = on('c');
    switches.RemoveDocType = on('d');
    switches.RemoveMetas = on('e');
    switches.Metas = metas;
    return switches;
}

std::string Run(std::string_view text, std::string_view letters, std::string_view metas)
{
    return Optimize(text, SwitchesOf(letters, metas));
}

void ExpectCases(std::span<const TOptCase> cases)
{
    for (const TOptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Run(c.Input, c.Switches, c.Metas), c.Expected);
        SCOPED_TRACE("upper case");
        EXPECT_EQ(Run(text::UpperAscii(c.Input), c.Switches, text::UpperAscii(c.Metas)),
                  text::UpperAscii(c.Expected));
    }
}

} // namespace brv::engine::test
