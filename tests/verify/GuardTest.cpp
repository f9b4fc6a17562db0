// The extra reductions under the document check: which of them a page keeps when the check
// finds that some change its document.

#include "verify/Guard.h"

#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/Reduce.h"

namespace brv::verify {
namespace {

// One line per extra reduction: each changes something of its own here.
constexpr std::string_view Page =
    R"(<!DOCTYPE html SYSTEM "about:legacy-compat"><form method="get"><ul>)"
    R"(<li class=" a ">x</li><li style="color: red;">y</li></ul></form>)";

// Letters: d DOCTYPE, a attributes, e end tags, s styles, c class lists.
TSwitches Extras(std::string_view letters)
{
    const auto on = [letters](char c) { return letters.find(c) != std::string_view::npos; };
    TSwitches s;
    s.ShortDocType = on('d');
    s.DefaultAttributes = on('a');
    s.OptionalEndTags = on('e');
    s.StyleAttributes = on('s');
    s.ClassLists = on('c');
    return s;
}

// A check that finds a difference wherever differs says so, and counts its calls.
TPageCheck FakeCheck(std::function<bool(std::string_view)> differs, int& calls)
{
    return [differs, &calls](std::string_view, std::string_view after, const TSwitches&) {
        ++calls;
        TCheckResult result;
        if (differs(after)) {
            result.Difference.Kind = TDifferenceKind::Text;
        }
        return result;
    };
}

bool Has(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

TEST(OptimizeChecked, HoldsBackOnlyTheReductionThatChangesTheDocument)
{
    struct TGuardCase
    {
        const char* Name;
        std::function<bool(std::string_view)> Differs;
        std::string_view HeldBack;
    };
    const TGuardCase cases[] = {
        {"DocType", [](std::string_view o) { return Has(o, "<!doctype html>"); }, "d"},
        {"Attributes", [](std::string_view o) { return !Has(o, "method"); }, "a"},
        {"EndTags", [](std::string_view o) { return !Has(o, "</li>"); }, "e"},
        {"Styles", [](std::string_view o) { return Has(o, "color:red\""); }, "s"},
        {"ClassLists", [](std::string_view o) { return Has(o, "class=\"a\""); }, "c"},
        {"TwoOfThem",
         [](std::string_view o) { return !Has(o, "</li>") || !Has(o, "\" a \""); },
         "ec"},
    };
    for (const TGuardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int calls = 0;
        const TGuardedOutput got =
            OptimizeChecked(Page, Extras("daesc"), FakeCheck(c.Differs, calls));
        EXPECT_TRUE(got.Check.Same());
        EXPECT_EQ(got.HeldBack, Extras(c.HeldBack));
        TSwitches kept = Extras("daesc");
        for (const auto member : engine::ExtraReductions) {
            kept.*member = kept.*member && !(Extras(c.HeldBack).*member);
        }
        EXPECT_EQ(got.Output, engine::Optimize(Page, kept));
    }
}

TEST(OptimizeChecked, ChecksOnceWhenTheDocumentStaysTheSame)
{
    int calls = 0;
    const TGuardedOutput got = OptimizeChecked(
        Page, Extras("daesc"), FakeCheck([](std::string_view) { return false; }, calls));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.Output, engine::Optimize(Page, Extras("daesc")));
    EXPECT_EQ(got.HeldBack, TSwitches{});
}

// Each reduction alone keeps the document, together they do not: the one that saves most stays.
TEST(OptimizeChecked, TogetherFailingKeepsTheBiggestSaving)
{
    int calls = 0;
    const auto differs = [](std::string_view o) {
        return Has(o, "<!doctype html>") && !Has(o, "</li>");
    };
    const TGuardedOutput got = OptimizeChecked(Page, Extras("daesc"), FakeCheck(differs, calls));
    EXPECT_TRUE(got.Check.Same());
    EXPECT_EQ(got.Output, engine::Optimize(Page, Extras("d")));
    EXPECT_EQ(got.HeldBack, Extras("aesc"));
}

// When the seven alone change the document, their output comes back with the failing verdict.
TEST(OptimizeChecked, SevenFailingGivesTheirOutputAndVerdict)
{
    int calls = 0;
    const TGuardedOutput got = OptimizeChecked(
        Page, Extras("daesc"), FakeCheck([](std::string_view) { return true; }, calls));
    EXPECT_FALSE(got.Check.Same());
    EXPECT_EQ(got.Output, engine::Optimize(Page, TSwitches{}));
    EXPECT_EQ(calls, 2);
}

// With the real check every extra reduction keeps this page's document.
TEST(OptimizeChecked, RealCheckKeepsEveryExtraReductionOfASoundPage)
{
    TSwitches switches = Extras("daesc");
    switches.RemoveWhitespaces = true;
    switches.RemoveQuotes = true;
    const TGuardedOutput got = OptimizeChecked(Page, switches);
    EXPECT_TRUE(got.Check.Same());
    EXPECT_EQ(got.HeldBack, TSwitches{});
    EXPECT_EQ(got.Output,
              "<!doctype html><form><ul><li class=a>x<li style=color:red>y</ul></form>\n");
}

// Once a default attribute at a tag's end goes, the unquoted value before it must not take in
// the self-closing slash: the parser would read href=a.css/ as "a.css/".
TEST(OptimizeChecked, RealCheckKeepsDefaultAttributesBeforeASelfClosingSlash)
{
    const std::string_view pages[] = {
        R"(<link rel="stylesheet" href="style.css" type="text/css"/>)",
        R"(<link rel="stylesheet" type="text/css" href="style.css"/>)",
        R"(<script src="a.js" language="javascript" type="text/javascript"/></script>)",
        R"(<form action="x" method="get"/ id="f"></form>)",
    };
    TSwitches switches = Extras("daesc");
    switches.RemoveWhitespaces = true;
    switches.RemoveQuotes = true;
    for (const std::string_view page : pages) {
        SCOPED_TRACE(page);
        const std::string output = engine::Optimize(page, switches);
        EXPECT_TRUE(CheckPage(page, output, switches).Same()) << output;
        EXPECT_EQ(OptimizeChecked(page, switches).HeldBack, TSwitches{});
    }
}

} // namespace
} // namespace brv::verify
