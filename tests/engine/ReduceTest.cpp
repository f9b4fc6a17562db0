// The extra reductions over pages as the seven leave them: one table per reduction, every row
// also in upper case, and the readings (tokens, rendering modes) they rest on.

#include "engine/Reduce.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

namespace brv::engine {
namespace {

using text::UpperAscii;

// Quote removal is set per row, not by the table's letters, because some rows show quotes dropping
// once a reduction has made them unneeded.
struct TReduceCase
{
    const char* Name;
    std::string_view Input;
    std::string_view Expected;
    bool RemoveQuotes = false;
};

// Letters: d DOCTYPE, a boolean and default attributes, e end tags, s styles, c class lists.
TSwitches Switches(std::string_view letters, bool removeQuotes = false)
{
    // Sets only the five extra reductions and RemoveQuotes; every other field stays as TSwitches
    // default-constructs it.
    const auto on = [letters](char c) { return letters.find(c) != std::string_view::npos; };
    TSwitches s;
    s.RemoveQuotes = removeQuotes;
    s.ShortDocType = on('d');
    s.DefaultAttributes = on('a');
    s.OptionalEndTags = on('e');
    s.StyleAttributes = on('s');
    s.ClassLists = on('c');
    return s;
}

// Runs ApplyExtraReductions alone, without the seven, on each row as written and then with input
// and expected output upper-cased.
void ExpectReductions(std::string_view letters, std::span<const TReduceCase> cases)
{
    for (const TReduceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ApplyExtraReductions(c.Input, Switches(letters, c.RemoveQuotes)), c.Expected);
        SCOPED_TRACE("upper case");
        EXPECT_EQ(ApplyExtraReductions(UpperAscii(c.Input), Switches(letters, c.RemoveQuotes)),
                  UpperAscii(c.Expected));
    }
}

// Only a DOCTYPE that puts the page in standards mode becomes "<!doctype html>": the strict HTML
// 4.01 and XHTML 1.0 ones and the legacy-compat form. Transitional ones give limited quirks or
// quirks mode and stay, as do malformed identifiers, other names, extra words and the already
// shortest HTML5 form.
TEST(ShortenDocType, OnlyAStandardsModeDocTypeIsShortened)
{
    struct TDocTypeCase
    {
        const char* Name;
        std::string_view DocType;
        bool Shortened;
    };
    const TDocTypeCase cases[] = {
        {"Html5AlreadyShortest", "<!DOCTYPE html>", false},
        {"Html401Strict",
         R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">)",
         true},
        {"Xhtml10Strict",
         R"(<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' 'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>)",
         true},
        {"LegacyCompat", R"(<!DOCTYPE html SYSTEM "about:legacy-compat">)", true},
        {"Html401TransitionalIsLimitedQuirks",
         R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">)",
         false},
        {"Xhtml10TransitionalIsLimitedQuirks",
         R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "x.dtd">)",
         false},
        {"Html401TransitionalWithoutSystemIsQuirks",
         R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)",
         false},
        {"Html32IsQuirks", R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">)", false},
        {"MissingQuoteIsQuirks", "<!DOCTYPE html PUBLIC -//W3C//DTD HTML 4.01//EN>", false},
        {"UnclosedIdentifierIsQuirks",
         R"(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01//EN>)",
         false},
        {"OtherNameIsQuirks", "<!DOCTYPE svg>", false},
        {"NoNameIsQuirks", "<!DOCTYPE>", false},
        {"WordAfterNameIsQuirks", "<!DOCTYPE html x>", false},
        {"IbmSystemIsQuirks",
         R"(<!DOCTYPE html SYSTEM "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd">)",
         false},
    };
    // The body after each DOCTYPE shows that the rest of the page is untouched. Both the given and
    // the upper-cased DOCTYPE are tried, and the shortened form is lower case either way.
    constexpr std::string_view Body = "\n<p>x</p>";
    for (const TDocTypeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::string& doctype : {std::string(c.DocType), UpperAscii(c.DocType)}) {
            const std::string page = doctype + std::string(Body);
            const std::string expected =
                (c.Shortened ? std::string("<!doctype html>") : doctype) + std::string(Body);
            EXPECT_EQ(ApplyExtraReductions(page, Switches("d")), expected);
        }
    }
}

// Only a DOCTYPE with nothing but white space, comments or a byte-order mark before it counts.
// After content it is left alone, and a page without one passes unchanged.
TEST(ShortenDocType, OnlyTheDocTypeThatSetsTheModeCounts)
{
    const TReduceCase cases[] = {
        {"AfterSpaceAndComment",
         "\n<!--c-->\n<!DOCTYPE html SYSTEM 'about:legacy-compat'>",
         "\n<!--c-->\n<!doctype html>"},
        {"AfterByteOrderMark",
         "\xEF\xBB\xBF<!DOCTYPE html SYSTEM 'about:legacy-compat'>",
         "\xEF\xBB\xBF<!doctype html>"},
        {"AfterContentIgnored",
         "<p>x<!DOCTYPE html SYSTEM 'about:legacy-compat'>",
         "<p>x<!DOCTYPE html SYSTEM 'about:legacy-compat'>"},
        {"NoneLeavesAllAsItWas", "<p>x</p>", "<p>x</p>"},
    };
    // These rows run only as written, not upper-cased.
    for (const TReduceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ApplyExtraReductions(c.Input, Switches("d")), c.Expected);
    }
}

// A boolean attribute loses a value that is empty or repeats its name, but only on elements where
// it is boolean. Default values also go: script type for JavaScript, the type of style and link,
// and form method get. An attribute glued to the removed value gets a space. After a bare value a
// removed last attribute leaves a space before '/'. Markup inside script, textarea, comments, pre
// and svg is left alone.
TEST(ReduceDefaultAttributes, DropsBooleanValuesAndDefaults)
{
    const TReduceCase cases[] = {
        {"BooleanValue",
         R"(<input type=checkbox checked="checked">)",
         "<input type=checkbox checked>"},
        {"EmptyBooleanValue", R"(<option selected="">a)", "<option selected>a"},
        {"BareBooleanValue",
         "<script defer=defer src=a.js></script>",
         "<script defer src=a.js></script>"},
        {"GlobalBoolean", "<div itemscope='itemscope'>", "<div itemscope>"},
        {"OtherValueStays", R"(<input disabled="false">)", R"(<input disabled="false">)"},
        {"NotBooleanOnThisElement", R"(<div selected="selected">)", R"(<div selected="selected">)"},
        {"GluedNextAttributeKeepsASpace",
         R"(<input checked="checked"name=a>)",
         "<input checked name=a>"},
        {"EqualsAfterKeepsTheValue",
         R"(<input checked="checked" =x>)",
         R"(<input checked="checked" =x>)"},
        {"SelfClosing", R"(<input checked="checked"/>)", "<input checked/>"},
        // An unquoted value directly before a '/' would take the slash in as its last byte.
        {"LastAttributeAfterBareValue",
         R"(<link rel=stylesheet href=a.css type="text/css"/>)",
         "<link rel=stylesheet href=a.css />"},
        {"LastTwoAttributesAfterBareValue",
         R"(<script src=a.js language="javascript" type="text/javascript"/>)",
         "<script src=a.js />"},
        {"SlashNotClosingAfterBareValue",
         R"(<form action=x method="get"/ id=f>)",
         "<form action=x / id=f>"},
        {"LastAttributeAfterQuotedValue",
         R"(<link href="a.css" type="text/css"/>)",
         R"(<link href="a.css"/>)"},
        {"LastAttributeAfterBooleanValue",
         R"(<script defer=defer type="text/javascript"/>)",
         "<script defer/>"},
        {"QuoteInsideOtherValues",
         R"(<input value='a"b' title=c"d checked=checked>)",
         R"(<input value='a"b' title=c"d checked>)"},
        {"ScriptType",
         R"(<script type="text/javascript" src=a></script>)",
         "<script src=a></script>"},
        {"ScriptTypeGlued",
         R"(<script type="text/javascript"src=a></script>)",
         "<script src=a></script>"},
        {"ScriptModuleStays", "<script type=module></script>", "<script type=module></script>"},
        {"LanguageAndType",
         R"(<script language="javascript" type="text/javascript">f()</script>)",
         "<script>f()</script>"},
        {"TypeStaysBesideAnotherLanguage",
         R"(<script type="text/javascript" language="vbscript">)",
         R"(<script type="text/javascript" language="vbscript">)"},
        {"RepeatedTypeStays",
         R"(<script type="text/javascript" type="module">)",
         R"(<script type="text/javascript" type="module">)"},
        {"StyleType", R"(<style type="text/css">p{}</style>)", "<style>p{}</style>"},
        {"LinkType",
         "<link rel=stylesheet type=text/css href=a.css>",
         "<link rel=stylesheet href=a.css>"},
        {"FormGet", R"(<form method="get" action=x>)", "<form action=x>"},
        {"FormPostStays", "<form method=post>", "<form method=post>"},
        {"InsideScript",
         R"(<script>w('<input checked="checked">')</script>)",
         R"(<script>w('<input checked="checked">')</script>)"},
        {"InsideTextArea",
         R"(<textarea><input checked="checked"></textarea>)",
         R"(<textarea><input checked="checked"></textarea>)"},
        {"InsideComment",
         R"(<!--<input checked="checked">-->)",
         R"(<!--<input checked="checked">-->)"},
        {"InsidePre",
         R"(<pre><input checked="checked"></pre>)",
         R"(<pre><input checked="checked"></pre>)"},
        {"InsideSvg",
         R"(<svg><script type="text/javascript"></script></svg>)",
         R"(<svg><script type="text/javascript"></script></svg>)"},
    };
    ExpectReductions("a", cases);
}

// An end tag goes only when the very next token implies it: a following sibling start tag, the
// parent's end tag or the page end, with nothing between, not even white space or a comment. In
// "<p>a</p><span>" span closes no paragraph, so "</p>" stays, while "<div>" does. A table closes a
// paragraph only in standards mode. Misnested, stray or already closed end tags stay, as do those
// inside script, math text, pre and template.
TEST(OmitEndTags, DropsOnlyWhatTheNextTokenImplies)
{
    const TReduceCase cases[] = {
        {"ListItems", "<ul><li>a</li><li>b</li></ul>", "<ul><li>a<li>b</ul>"},
        {"ListItemBeforeSpaceStays",
         "<ul><li>a</li> <li>b</li> </ul>",
         "<ul><li>a</li> <li>b</li> </ul>"},
        {"ListItemAtPageEnd", "<ul><li>a</li>", "<ul><li>a"},
        {"DefinitionList",
         "<dl><dt>a</dt><dd>b</dd><dt>c</dt><dd>d</dd></dl>",
         "<dl><dt>a<dd>b<dt>c<dd>d</dl>"},
        {"TermBeforeListEndStays", "<dl><dt>a</dt></dl>", "<dl><dt>a</dt></dl>"},
        {"ParagraphBeforeBlocks",
         "<p>a</p><div>b</div><p>c</p><p>d</p>",
         "<p>a<div>b</div><p>c<p>d"},
        {"ParagraphBeforeInlineStays", "<p>a</p><span>b</span>", "<p>a</p><span>b</span>"},
        {"ParagraphBeforeTextStays", "<p>a</p>b", "<p>a</p>b"},
        {"ParagraphAtDivEnd", "<div><p>a</p></div>", "<div><p>a</div>"},
        {"ParagraphAtLinkEndStays", "<a href=x><p>a</p></a>", "<a href=x><p>a</p></a>"},
        {"ParagraphAtCustomElementEndStays",
         "<x-card><p>a</p></x-card>",
         "<x-card><p>a</p></x-card>"},
        {"ParagraphBeforeTableInQuirksModeStays",
         "<p>a</p><table></table>",
         "<p>a</p><table></table>"},
        {"ParagraphBeforeTableInStandardsMode",
         "<!DOCTYPE html><p>a</p><table></table>",
         "<!DOCTYPE html><p>a<table></table>"},
        {"Table",
         "<table><thead><tr><th>a</th></tr></thead><tbody><tr><td>b</td><td>c</td></tr><tr><td>d</"
         "td></tr></tbody></table>",
         "<table><thead><tr><th>a<tbody><tr><td>b<td>c<tr><td>d</table>"},
        {"CellBeforeScriptStays",
         "<tr><td>a</td><script></script>",
         "<tr><td>a</td><script></script>"},
        {"Options",
         "<select><option>a</option><option>b</option></select>",
         "<select><option>a<option>b</select>"},
        {"Document",
         "<html><head><title>t</title></head><body><p>x</p></body></html>",
         "<html><head><title>t</title><body><p>x"},
        {"HeadBeforeSpaceStays",
         "<html><head></head> <body>x</body></html>",
         "<html><head></head> <body>x"},
        {"BodyBeforeCommentStays", "<body>x</body><!--c--></html>", "<body>x</body><!--c-->"},
        {"HtmlBeforeCommentStays", "<body>x</body></html>\n<!--c-->", "<body>x</html>\n<!--c-->"},
        {"BodyEndInHeadStays",
         "<head><title>t</title></body><meta>",
         "<head><title>t</title></body><meta>"},
        {"MisnestedStays", "<ul><li><b>a</li><li>b</ul>", "<ul><li><b>a</li><li>b</ul>"},
        {"StrayEndStays", "<div>a</p></div>", "<div>a</p></div>"},
        {"ClosedByTheParserFirst", "<p>a<div>b</div></p><p>c", "<p>a<div>b</div></p><p>c"},
        {"InsideScript",
         "<ul><li><script>'</li><li>'</script></li></ul>",
         "<ul><li><script>'</li><li>'</script></ul>"},
        {"InsideHiddenScriptTag",
         "<ul><li><script><!--<script></li><li></script>--></script></li></ul>",
         "<ul><li><script><!--<script></li><li></script>--></script></ul>"},
        {"InsideMathText",
         "<math><mtext><p>a</p></mtext></math>",
         "<math><mtext><p>a</p></mtext></math>"},
        {"InsidePre",
         "<pre><ul><li>a</li></ul></pre><p>b</p>",
         "<pre><ul><li>a</li></ul></pre><p>b"},
        {"InsideTemplate", "<template><li>a</li></template>", "<template><li>a</li></template>"},
    };
    ExpectReductions("e", cases);
}

// Style attributes lose spaces after colons and semicolons, comments and the last semicolon, and
// then their quotes when RemoveQuotes is set and no '/' follows. In style blocks only the
// semicolon before '}' goes. Values with escaped semicolons or character references are left as
// they are, as are strings, script, svg styles and textarea contents.
TEST(ReduceStyles, StyleValuesAndLastSemicolons)
{
    const TReduceCase cases[] = {
        {"Spaces",
         R"(<p style="color: red; margin: 0 auto;">)",
         R"(<p style="color:red;margin:0 auto">)"},
        {"QuotesGoWhenAllowed", R"(<p style="color: red;">)", "<p style=color:red>", true},
        {"QuotesStayBeforeSlash", R"(<br style="a: b"/>)", R"(<br style="a:b"/>)", true},
        {"Comment", R"(<p style="color:red /* x */">)", R"(<p style="color:red">)"},
        {"LineBreakInAStringStays", "<p style=\"a: 'b\nc'\">", "<p style=\"a:'b\nc'\">"},
        {"OnlySemicolon", R"(<p style=" ; ">)", R"(<p style="">)"},
        {"BareValueThatWouldNeedQuotesStays", "<p style=;>", "<p style=;>"},
        {"EscapedSemicolonStays", R"(<p style="a:b\;">)", R"(<p style="a:b\;">)"},
        {"CharacterReferenceStays",
         R"(<p style="font-family: &quot;A  B&quot;">)",
         R"(<p style="font-family: &quot;A  B&quot;">)"},
        {"StyleBlock",
         "<style>p{color:red;}a{b:c; }</style>",
         "<style>p{color:red}a{b:c }</style>"},
        {"StringInStyleBlock",
         R"(<style>a:after{content:";}"}</style>)",
         R"(<style>a:after{content:";}"}</style>)"},
        {"CommentInStyleBlock", "<style>a{b:c/*;}*/}</style>", "<style>a{b:c/*;}*/}</style>"},
        {"ScriptStays", "<script>function f(){a;}</script>", "<script>function f(){a;}</script>"},
        {"SvgStyleStays", "<svg><style>a{b:c;}</style></svg>", "<svg><style>a{b:c;}</style></svg>"},
        {"InsideTextArea",
         R"(<textarea><p style="a: b"></textarea>)",
         R"(<textarea><p style="a: b"></textarea>)"},
    };
    ExpectReductions("s", cases);
}

// A class list loses leading and trailing white space, and each run inside becomes one space. With
// RemoveQuotes a single name loses its quotes unless a '/' follows or it holds an apostrophe. A
// value that needs no change keeps its quotes. A pre tag's own class is collapsed but not the
// classes inside it, and svg is left alone.
TEST(CollapseClassLists, CollapsesAndTrims)
{
    const TReduceCase cases[] = {
        {"Runs", "<p class=\"  a   b\n\tc \">", R"(<p class="a b c">)"},
        {"QuotesGoWhenOneName", R"(<p class=" a ">)", "<p class=a>", true},
        {"QuotesStayBeforeSlash", R"(<br class=" a "/>)", R"(<br class="a"/>)", true},
        {"ApostropheKeepsQuotes", R"(<p class=" it's ">)", R"(<p class="it's">)", true},
        {"EmptyStaysEmpty", R"(<p class="  ">)", R"(<p class="">)"},
        {"OtherAttributes", R"(<p title=" a  b ">)", R"(<p title=" a  b ">)"},
        {"UnchangedValueKeepsItsQuotes", R"(<p class="a">)", R"(<p class="a">)", true},
        {"PreTagItselfButNotItsContents",
         R"(<pre class=" a "><b class=" b ">x</b></pre>)",
         R"(<pre class="a"><b class=" b ">x</b></pre>)"},
        {"InsideSvg", R"(<svg><g class=" a "></g></svg>)", R"(<svg><g class=" a "></g></svg>)"},
    };
    ExpectReductions("c", cases);
}

// The engine's entry point runs the extra reductions over what the seven left: here the quotes
// that the class list no longer needs go too.
TEST(ApplyExtraReductions, RunAfterTheSevenThroughOptimize)
{
    // Letters c and e with quote removal, plus w and l, go through Optimize. The class becomes a
    // and loses its quotes. The first "</p>" goes before the next paragraph and the second before
    // "</div>".
    TSwitches switches = Switches("ce", true);
    switches.RemoveWhitespaces = true;
    switches.MergeLine = true;
    EXPECT_EQ(Optimize("<div>\n  <p class=\" a \">x</p><p>y</p>\n</div>\n", switches),
              "<div><p class=a>x<p>y</div>");
}

TEST(ApplyExtraReductions, AllOffGivesThePageBack)
{
    const std::string page = R"(<!DOCTYPE html><p class=" a " style="b: c;">x</p>)";
    // Quote removal alone, with no letters, leaves the page byte for byte as it was.
    EXPECT_EQ(ApplyExtraReductions(page, Switches("", true)), page);
}

// Joined, the tokens give back every byte of a page, whatever its bytes.
TEST(Tokenize, JoinedTokensAreThePage)
{
    // Fixed edge pages with unclosed markup, raw text, CDATA and plaintext, plus every file of the
    // engine's fuzz corpus.
    std::vector<std::string> pages = {"",
                                      "<",
                                      "</",
                                      "<!--",
                                      "<a b='",
                                      "<script><!--<script>",
                                      "<svg><![CDATA[<p>]]></svg>",
                                      "a</>b<?x>c<!x>d</1>",
                                      "<plaintext></plaintext><p>"};
    // Adjacent string literals join at compile time, so BRV_TEST_DATA has to be a string literal.
    const std::filesystem::path seeds = BRV_TEST_DATA "/../../fuzz/corpus/engine";
    // With an error_code, a folder that can't be opened gives an empty iteration instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(seeds, ec)) {
        std::ifstream file(entry.path(), std::ios::binary);
        pages.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const std::string& page : pages) {
        // JoinTokens must rebuild every byte, so no token may drop or add one, even where the page
        // ends inside markup.
        EXPECT_EQ(JoinTokens(Tokenize(page)), page);
    }
}

// Tokens follow how an HTML parser reads markup. Unlike THTMLParser, a quoted '>' stays in the
// tag. "<!-->" and "<!--->" are whole comments, "--!>" closes a comment and a '<' before a space
// is text. Title and script content is raw text ended only by its own end tag followed by a
// delimiter. CDATA outside foreign content is a comment that ends at the first '>', and a tag
// unclosed at the end is Other.
TEST(Tokenize, ReadsMarkupAsAParserDoes)
{
    struct TTokenCase
    {
        const char* Name;
        std::string_view Input;
        std::vector<std::pair<TTokenKind, std::string_view>> Expected;
    };
    using K = TTokenKind;
    const TTokenCase cases[] = {
        {"QuotedGreaterThan",
         R"(<a title="x>y">z)",
         {{K::StartTag, R"(<a title="x>y">)"}, {K::Text, "z"}}},
        {"ShortComments", "<!--><!--->", {{K::Comment, "<!-->"}, {K::Comment, "<!--->"}}},
        {"BangComment", "<!--a--!>b", {{K::Comment, "<!--a--!>"}, {K::Text, "b"}}},
        {"LoneLessThan", "a < b", {{K::Text, "a < b"}}},
        {"RawText",
         "<title><b></title>",
         {{K::StartTag, "<title>"}, {K::RawText, "<b>"}, {K::EndTag, "</title>"}}},
        {"ScriptEndNeedsDelimiter",
         "<script></scripts></script >",
         {{K::StartTag, "<script>"}, {K::RawText, "</scripts>"}, {K::EndTag, "</script >"}}},
        {"CDataOnlyInForeignContent",
         "<![CDATA[>]]>",
         {{K::Comment, "<![CDATA[>"}, {K::Text, "]]>"}}},
        {"UnclosedTag", "<a b=c", {{K::Other, "<a b=c"}}},
    };
    for (const TTokenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Kind and Raw are compared as pairs, so both where each token is cut and how it is read
        // are checked.
        std::vector<std::pair<TTokenKind, std::string_view>> got;
        const std::vector<TToken> tokens = Tokenize(c.Input);
        for (const TToken& t : tokens) {
            got.emplace_back(t.Kind, t.Raw);
        }
        EXPECT_EQ(got, c.Expected);
    }
}

} // namespace
} // namespace brv::engine
