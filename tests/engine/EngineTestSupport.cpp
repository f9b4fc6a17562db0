#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include "engine/Lines.h"

namespace brv::engine::test {

void SetSwitches(THTMLOptimizer& optimizer, std::string_view switches, std::string_view metas)
{
    const auto on = [switches](char letter) {
        return switches.find(letter) != std::string_view::npos;
    };
    optimizer.RemoveWhitespaces = on('w');
    optimizer.MergeLine = on('l');
    optimizer.RemoveQuotes = on('q');
    optimizer.UseShortTags = on('t');
    optimizer.RemoveComments = on('c');
    optimizer.RemoveDocType = on('d');
    optimizer.RemoveMetas = on('e');
    optimizer.Metas = metas;
}

std::string Optimize(std::string_view text, std::string_view switches, std::string_view metas)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    THTMLOptimizer optimizer;
    SetSwitches(optimizer, switches, metas);
    optimizer.Lines = lines;
    optimizer.Parse();
    EXPECT_EQ(optimizer.Output.size(), 1u);
    return optimizer.Output.empty() ? std::string() : optimizer.Output.front();
}

std::string AsciiUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

void ExpectCases(std::span<const TOptCase> cases)
{
    for (const TOptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Optimize(c.Input, c.Switches, c.Metas), c.Expected);
        SCOPED_TRACE("upper case");
        EXPECT_EQ(Optimize(AsciiUpper(c.Input), c.Switches, AsciiUpper(c.Metas)),
                  AsciiUpper(c.Expected));
    }
}

} // namespace brv::engine::test
