// The tag handler and the rules that rewrite one tag: comments, declarations, META tags, short
// names, quotes and white space.

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "engine/Optimize.h"
#include "tests/engine/EngineTestSupport.h"

namespace brv::engine {
namespace {

using test::ExpectCases;
using test::TOptCase;
using text::UpperAscii;

TEST(DoTag, RemovesCommentsOutsideCodeBlocks)
{
    const TOptCase cases[] = {
        {"Comment", "a<!-- x -->b", "c", "ab\n"},
        {"ShortestComment", "a<!-->b<!---->c", "c", "abc\n"},
        {"ConditionalComment", "a<!--[if IE]><p>x</p><![endif]-->b", "c", "ab\n"},
        {"CommentOverLines", "a<!-- x\n> y -->b", "c", "ab\n"},
        {"ServerIncludeStays", "<!--#include file=\"x\"-->", "cqw", "<!--#include file=\"x\"-->\n"},
        {"KeptWithoutTheSwitch", "a<!-- x -->b", "wqtde", "a<!-- x -->b\n"},
        {"NeverRewritten",
         R"(<!--  a  href="x"  -->)",
         "wq",
         R"(<!--  a  href="x"  -->)"
         "\n"},
        {"StaysInScript", "<script><!-- x --></script>", "c", "<script><!-- x --></script>\n"},
        {"StaysInTextArea",
         "<textarea><!-- x --></textarea>",
         "c",
         "<textarea><!-- x --></textarea>\n"},
        {"StaysInStyle", "<style><!-- a{} --></style>", "c", "<style><!-- a{} --></style>\n"},
        {"StaysInCfMail", "<cfmail><!-- x --></cfmail>", "c", "<cfmail><!-- x --></cfmail>\n"},
        {"GoesInPre", "<pre>a<!-- x -->b</pre>", "c", "<pre>ab</pre>\n"},
        {"DeclarationIsNoComment", "<!DOCTYPE html>", "c", "<!DOCTYPE html>\n"},
    };
    ExpectCases(cases);
}

// With 'd', DOCTYPE declarations go in any letter case, even when a line break splits the keyword
// from its value. With 'e', META tags go when their name attribute is on the Metas list in the
// row's fifth field.
TEST(DoTag, RemovesDocTypeAndListedMetas)
{
    // Items are split at ';', and the spaces and capitals around them are deliberate. Each item is
    // trimmed and compared without regard to case, so "Keywords" and "description" both match.
    constexpr std::string_view metas = " keywords ; DESCRIPTION";
    // Rows that set 'l' end in a space instead of a line break, as "<!doctype html> " shows.
    // "<meta name = x>" stays because spaces around '=' keep its name from being read.
    const TOptCase cases[] = {
        {"DocTypeInAnyCase", "<!DOCTYPE html><!doctype html><!DocType\nhtml>x", "d", "x\n"},
        {"DocTypeKeptWithoutTheSwitch", "<!doctype html>", "wlqtce", "<!doctype html> "},
        {"ListedMetasGo",
         R"(<meta name="Keywords" content="x"><meta NAME=description content=y>)"
         R"(<meta http-equiv="x"><meta name = x>)",
         "e",
         R"(<meta http-equiv="x"><meta name = x>)"
         "\n",
         metas},
        {"MetasKeptWithoutTheSwitch",
         "<meta name=keywords>",
         "wlqtcd",
         "<meta name=keywords> ",
         metas},
        {"MetaInsidePreGoes", "<pre><meta name=keywords></pre>", "e", "<pre></pre>\n", metas},
    };
    ExpectCases(cases);
}

TEST(DoTag, UsesShortTagNames)
{
    // In "ThenQuotesThenSpaces", "<strong  class = \"x\" >" under "tqw" is renamed, loses its
    // quotes and has its spaces reduced, ending as "<B class=x>".
    const TOptCase cases[] = {
        {"SixNames",
         "<strong>a</STRONG><Em class=x>b</em><strike>c</strike>",
         "t",
         "<B>a</B><I class=x>b</I><S>c</S>\n"},
        {"NameEndsAtLineBreak", "<strong\nclass=x>", "t", "<B\nclass=x>\n"},
        {"ThenQuotesThenSpaces", "<strong  class = \"x\" >", "tqw", "<B class=x>\n"},
        {"OtherNamesKeepTheirCase", "<Em/><Strongest><b>", "t", "<Em/><Strongest><b>\n"},
        {"NotInsidePre", "<pre><strong>a</strong></pre>", "t", "<pre><strong>a</strong></pre>\n"},
        {"KeptWithoutTheSwitch", "<strong>a</strong>", "", "<strong>a</strong>\n"},
    };
    ExpectCases(cases);
}

// 'q' and 'w' act separately. 'q' alone keeps the spaces around '=', and 'w' joins them. Adding
// 'l' turns the tag's line breaks into spaces, so "<a\n   href=\"x\"\n>" becomes "<a href=\"x\">
// ". Tabs in a closed tag become spaces even with no letters set.
TEST(DoTag, RemovesQuotesAndSpacesInTags)
{
    // Indentation inside a quoted value stays byte for byte. Once the value closes, the
    // indentation after it goes, even when the value held the other quote character. Inside a
    // comment the apostrophe of "it's" opens no value, so the indent after its line break goes
    // too.
    const TOptCase cases[] = {
        {"QuotesOnly", R"(<a href = "x">)", "q", "<a href = x>\n"},
        {"QuotesAndSpaces", R"(<a href = "x">)", "qw", "<a href=x>\n"},
        {"TagOverThreeLines", "<a\n   href=\"x\"\n>", "w", "<a\nhref=\"x\"\n>\n"},
        {"TagOverThreeLinesMerged", "<a\n   href=\"x\"\n>", "wl", "<a href=\"x\"> "},
        {"TabsInTag", "<a\thref=x\t>", "w", "<a href=x>\n"},
        {"IndentationInQuotedValueStays",
         "<input value=\"a\n   b\">",
         "w",
         "<input value=\"a\n   b\">\n"},
        {"IndentationAfterQuotedValueGoes",
         "<a title='x \"\n  y'\n   href=\"z\n  w\">",
         "wl",
         "<a title='x \"\n  y' href=\"z\n  w\"> "},
        {"IndentationInCommentGoes", "<!-- it's\n   x -->", "w", "<!-- it's\nx -->\n"},
        {"TabsInTagAllOff", "<a\thref=x>", "", "<a href=x>\n"},
    };
    ExpectCases(cases);
}

// Traps where a careless rewrite changes what the browser shows or loses the end of a page.
TEST(DoTag, KeepsWhatBrowsersShow)
{
    // A '<' with no closing '>' is copied as it is, so its tab survives with no letters set and
    // only the tab before it becomes a space. An unclosed "<!--" under 'c' keeps all text after
    // it.
    const TOptCase cases[] = {
        {"TagOpenAtTheEndIsKept", "x <a href=\"x\"", "wlqtcde", "x <a href=\"x\"\n"},
        {"TagOpenAtTheEndIsKeptAllOff", "x\t<a\thref=\"x\"", "", "x <a\thref=\"x\"\n"},
        {"StrayCommentOpenerIsKept", "a<!-- b\nc", "c", "a<!-- b\nc\n"},
        {"ClosingScriptWithAttributesEndsTheBlock",
         R"(<script>x</script src="a.js"> <p> y</p>)",
         "w",
         R"(<script>x</script src="a.js"><p>y</p>)"
         "\n"},
        {"DocTypeKeepsItsQuotes",
         R"(<!DOCTYPE  html  PUBLIC "-//W3C//DTD HTML 4.01//EN"  "http://www.w3.org/TR/html4/strict.dtd">)",
         "qw",
         R"(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">)"
         "\n"},
        {"DeclarationsKeepTheirQuotes",
         R"(<!ENTITY x "y">)",
         "q",
         R"(<!ENTITY x "y">)"
         "\n"},
        {"DoubleQuoteValueKeepsItsApostrophes",
         R"(<img alt='"' src="a">)",
         "q",
         R"(<img alt='"' src=a>)"
         "\n"},
        {"GreaterThanInQuotedValue",
         R"(<a title="1 > 2">x</a>)",
         "w",
         R"(<a title="1 > 2">x</a>)"
         "\n"},
        {"EqualsEndingABareValue", R"(<a href="x=" class="c">)", "qw", "<a href=x= class=c>\n"},
    };
    // "</script src=...>" still ends the script block, so 'w' acts on the paragraph after it.
    // DOCTYPE and ENTITY declarations keep their quotes under 'q' while their spaces collapse
    // under 'w'. A '>' inside quotes does not end the tag, and the value "x=" loses its quotes but
    // keeps its '='.
    ExpectCases(cases);
}

// One row for the helpers below that take a tag's inner text without its brackets.
struct TTagCase
{
    const char* Name;
    std::string_view Tag; // the text between '<' and '>'
    std::string_view Expected;
};

// Quotes go only where a bare value reads the same. They stay when the value is empty, or holds
// white space, a control byte, an apostrophe or a line break. They also stay when it starts with a
// double quote or is followed by '/' or any byte other than white space or the end. A quote inside
// a bare word, as in b=x"y", is untouched. UTF-8 bytes need no quotes.
TEST(RemoveAttrQuotes, DropsOnlyQuotesThatProtectNothing)
{
    const TTagCase cases[] = {
        {"DoubleQuotes", R"(a href="x")", "a href=x"},
        {"Apostrophes", "a href='x'", "a href=x"},
        {"ParenthesesNeedNoQuotes", R"~(a onclick="f(1)")~", "a onclick=f(1)"},
        {"SlashAfterValueKeepsQuotes", R"(img src="a.gif"/)", R"(img src="a.gif"/)"},
        {"SpaceInValue", R"(a title="a b")", R"(a title="a b")"},
        {"EmptyValue", R"(input value="")", R"(input value="")"},
        {"ApostropheInValue", R"(a title="it's")", R"(a title="it's")"},
        {"DoubleQuoteInsideApostrophes", R"(a title='it"s')", R"(a title=it"s)"},
        {"DoubleQuoteOpeningAValue", R"(img alt='"' b='"x')", R"(img alt='"' b='"x')"},
        {"GluedValuesFirstKeepsQuotes", R"(x b="c"d="e")", R"(x b="c"d=e)"},
        {"NoClosingQuote", R"(a href="x)", R"(a href="x)"},
        {"SpacesAroundEquals", R"(a href = "x")", "a href = x"},
        {"QuoteInsideAWord", R"(a b=x"y" c)", R"(a b=x"y" c)"},
        {"LineBreakAfterValue", "a b=\"x\"\nc=\"y\"", "a b=x\nc=y"},
        {"LineBreakInValue", "a b=\"x\ny\"", "a b=\"x\ny\""},
        {"ControlByteInValue", "a b=\"x\x01\"", "a b=\"x\x01\""},
        {"Utf8Value", "a title=\"\xe4\xb8\xad\"", "a title=\xe4\xb8\xad"},
        {"ValueAtTheStart", R"("x" a)", "x a"},
    };
    for (const TTagCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string result = "x";
        // Only the kernels of BestVectorPath() are checked here. The NeedsQuotes test below walks
        // every available path.
        RemoveAttrQuotes(c.Tag, result, KernelsFor(BestVectorPath()));
        EXPECT_EQ(result, "x" + std::string(c.Expected)); // appended to what result held
    }
}

// True for an empty value, any space or byte up to 0x1f, an apostrophe anywhere, or a double quote
// in first place. A later double quote and bytes from 0x80 up need none.
TEST(NeedsQuotes, WhiteSpaceControlsApostropheOrLeadingDoubleQuote)
{
    // With 40 letters the deciding byte sits at index 40, past one whole 32-byte or two whole
    // 16-byte blocks.
    const std::string longWord(40, 'a'); // fills whole vectors
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"a b", true},
        {"a\tb", true},
        {"a\x1f", true},
        {"it's", true},
        {"\"", true},
        {"\"x", true},
        {longWord + "'", true},
        {longWord + " ", true},
        {"x\"", false},
        {"a=b&c=(d)/e", false},
        {"\xe4\xb8\xad\x80", false},
        {longWord + "\x80", false},
    };
    // Paths for which VectorPathAvailable is false are skipped, so a machine lacking one checks
    // fewer paths and still passes.
    for (const TVectorPath path :
         {TVectorPath::Plain, TVectorPath::Sse2, TVectorPath::Avx2, TVectorPath::Avx512}) {
        if (!VectorPathAvailable(path)) {
            continue;
        }
        for (const auto& [value, expected] : cases) {
            SCOPED_TRACE(value);
            EXPECT_EQ(NeedsQuotes(value, KernelsFor(path)), expected);
        }
    }
}

struct TSpaceCase
{
    const char* Name;
    std::string_view Tag;
    // When true, line breaks outside quoted values become single spaces and a trailing break goes;
    // when false, they stay.
    bool MergeLine;
    std::string_view Expected;
};

// Runs of spaces outside quotes become one space. Spaces before a line break, and around '=',
// vanish, and trailing white space goes. The space right after the tag name stays, so "p = x"
// gives "p =x" while "a href = x" gives "a href=x". A bare value ends at white space, and any '='
// in it is kept with its following space.
TEST(ReduceTagSpaces, ReducesWhiteSpaceOutsideQuotedValues)
{
    // With MergeLine, "a\n   href=\"x\"\n" loses its indent, its first break turns into a space
    // and its trailing break goes, giving "a href=\"x\"". "\n a" becomes " a".
    const TSpaceCase cases[] = {
        {"Runs", R"(a  href = "x"  title='y  z'  )", false, R"(a href="x" title='y  z')"},
        {"FirstSpaceStays", "p = x", false, "p =x"},
        {"LineBreaksKept", "a\n   href=\"x\"\n", false, "a\nhref=\"x\"\n"},
        {"LineBreaksMerged", "a\n   href=\"x\"\n", true, "a href=\"x\""},
        {"SpaceBeforeLineBreak", "a \n b", false, "a\nb"},
        {"LeadingLineBreak", "\n a", false, "\na"},
        {"LeadingLineBreakMerged", "\n a", true, " a"},
        {"QuotedValuesUntouched",
         "a b=\"x  =  y\" c='p \n q'",
         false,
         "a b=\"x  =  y\" c='p \n q'"},
        {"SpaceBeforeAnyEqualsGoes", "a href=x =y", false, "a href=x=y"},
        {"SpaceBeforeQuotedValueGoes", "a b= \"x y\"", false, "a b=\"x y\""},
        // A tag cut at a '>' inside a quoted value keeps the value's bytes.
        {"EndsInsideQuotedValue", R"(a title="1 )", false, R"(a title="1 )"},
        {"EndsInsideApostrophes", "a title='1  ", false, "a title='1  "},
        // An '=' inside a bare value is part of it; the space after it ends the value.
        {"EqualsEndingBareValue", "a href=x= class=c", false, "a href=x= class=c"},
        {"EqualsEndingBareValueRun", "a href=x=   class=c", false, "a href=x= class=c"},
        {"AssignmentsStillJoin", "a href = x= class = c", false, "a href=x= class=c"},
        {"EqualsStartingBareValue", "a b== c", false, "a b== c"},
        {"LineBreakEndsBareValue", "a b=x\n= c", false, "a b=x\n=c"},
    };
    for (const TSpaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only result is compared; collapsed is handed in empty and never checked.
        std::string collapsed;
        std::string result;
        ReduceTagSpaces(c.Tag, c.MergeLine, collapsed, result);
        EXPECT_EQ(result, c.Expected);
    }
}

struct TMetaCase
{
    const char* Name;
    std::string_view Metas;
    std::string_view Tag;
    bool Expected;
};

// The name is read only when '=' follows it directly. Its quoted or bare value is trimmed and
// compared as a whole, without regard to case, against each ';'-separated item. So "keywords2"
// misses "keywords", and an empty value matches nothing, even when the list has empty items.
TEST(MetaListed, MatchesWholeTrimmedNamesInAnyCase)
{
    const TMetaCase cases[] = {
        {"Listed", " keywords ; DESCRIPTION", R"(meta name="Keywords" content="x")", true},
        {"ListedBare", " keywords ; DESCRIPTION", "meta NAME=description content=y", true},
        {"NoName", " keywords ; DESCRIPTION", R"(meta http-equiv="x")", false},
        {"NoMatchAcrossSpaces", " keywords ; DESCRIPTION", "meta name = x", false},
        {"WholeNameOnly", "keywords", "meta name=keywords2", false},
        {"ValueTrimmed", "keywords", R"(meta name=" keywords ")", true},
        {"EmptyValueNeverMatches", "a;;b;", R"(meta name="")", false},
        {"EmptyList", "", "meta name=x", false},
        {"LastItemAfterSemicolon", "a;x", "meta name=x", true},
        {"FirstItem", "x;", "meta name=x", true},
    };
    for (const TMetaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MetaListed(c.Tag, c.Metas), c.Expected);
        // Repeating each row with both tag and list in capitals shows that capitals on either side
        // leave the answer unchanged.
        EXPECT_EQ(MetaListed(UpperAscii(c.Tag), UpperAscii(c.Metas)), c.Expected);
    }
}

} // namespace
} // namespace brv::engine
