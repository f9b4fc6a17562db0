/*
 * Tests the page comparison. It checks how a page is cut into tokens (words, runs of white space,
 * tags, comments and a doctype), which byte ranges of the before page the diff marks as removed
 * and of the after page as added, and how many bytes it counts as saved under each kind. Cut and
 * Slice turn tokens and ranges back into text, so a failing expectation shows the pieces
 * themselves rather than offsets.
 */
#include "compare/PageDiff.h"

#include <numeric>
#include <string>

#include <gtest/gtest.h>

namespace brv::compare {
namespace {

// "kind:text" per token, so that a failing row shows where the cut went wrong.
std::vector<std::string> Cut(std::string_view page)
{
    // Indexed by the token's kind cast to int, so this order must follow the order of the kinds in
    // TToken, as the expected "kind:text" strings show.
    static const char* const Names[] = {"word", "space", "tag", "comment", "doctype"};
    std::vector<std::string> cut;
    // Begin and Size are offsets into page, so each token's text is cut from the page that was
    // tokenized.
    for (const TToken& token : Tokenize(page)) {
        cut.push_back(std::string(Names[static_cast<int>(token.Kind)]) + ":" +
                      std::string(page.substr(token.Begin, token.Size)));
    }
    return cut;
}

struct TTokenCase
{
    const char* Name;
    std::string_view Page;
    std::vector<std::string> Expected;
};

TEST(Tokenize, CutsTagsWordsAndWhiteSpace)
{
    // Edge cases shown here: a quoted value may hold '>', but an unclosed quote ends at the first
    // '>'. A '<' that starts no tag is word text. A script body is one word even when it holds
    // '<'. A tag that is never closed runs to the end of the page.
    const TTokenCase cases[] = {
        {"TagsWordsSpace",
         "<!DOCTYPE html>\n<P>a  b</P>",
         {"doctype:<!DOCTYPE html>",
          "space:\n",
          "tag:<P>",
          "word:a",
          "space:  ",
          "word:b",
          "tag:</P>"}},
        {"QuotedValueHoldsGreaterThan",
         R"~(<a title="x>y" href=z>t</a>)~",
         {R"~(tag:<a title="x>y" href=z>)~", "word:t", "tag:</a>"}},
        {"UnclosedQuoteEndsAtFirstGreaterThan",
         R"~(<a title="x>t)~",
         {R"~(tag:<a title="x>)~", "word:t"}},
        {"CommentHoldsTagsAndGreaterThan",
         "a<!-- <b> -> -->b",
         {"word:a", "comment:<!-- <b> -> -->", "word:b"}},
        {"LoneLessThanIsText", "a < b<3", {"word:a", "space: ", "word:<", "space: ", "word:b<3"}},
        {"ScriptTextHasNoTags",
         "<script>if(a<b)x;</SCRIPT>",
         {"tag:<script>", "word:if(a<b)x;", "tag:</SCRIPT>"}},
        {"ProcessingInstructionIsATag", "<?php x ?>", {"tag:<?php x ?>"}},
        {"UnclosedTagRunsToTheEnd", "x<p class", {"word:x", "tag:<p class"}},
    };
    for (const TTokenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Cut(c.Page), c.Expected);
    }
}

// A TRange is half-open. For example, Begin 3 and End 6 give the three bytes at offsets 3, 4 and
// 5.
std::string_view Slice(std::string_view page, const TRange& range)
{
    return page.substr(range.Begin, range.End - range.Begin);
}

// What the compare view highlights on each side of a small page pair.
TEST(DiffPages, HighlightsWhatWasRemovedAndAdded)
{
    const std::string_view before = "<p class=\"a\">Hello   world</p>\n<!-- note -->\n<p>x</p>";
    const std::string_view after = "<p class=a>Hello world</p><p>x</p>";
    const TPageDiff diff = DiffPages(before, after);

    // Removed ranges index the before page and added ranges index the after page, so each list is
    // sliced against its own side.
    std::vector<std::string_view> removed;
    for (const TRange& range : diff.Removed) {
        removed.push_back(Slice(before, range));
    }
    std::vector<std::string_view> added;
    for (const TRange& range : diff.Added) {
        added.push_back(Slice(after, range));
    }
    // a rewritten tag shows only its lost quotes; adjacent removed tokens form one range
    EXPECT_EQ(removed, (std::vector<std::string_view>{"\"", "\"", "   ", "\n<!-- note -->\n"}));
    // "Hello   world" becomes "Hello world": the three blanks show as removed on the before side,
    // and the single blank shows as added on the after side.
    EXPECT_EQ(added, (std::vector<std::string_view>{" "}));
}

TEST(DiffPages, SamePageHasNoChanges)
{
    const std::string_view page = "<p>a <b>b</b></p>\n";
    const TPageDiff diff = DiffPages(page, page);
    EXPECT_TRUE(diff.Removed.empty());
    EXPECT_TRUE(diff.Added.empty());
    // Saved holds one count per kind, SavingCount in all. For an identical page every count is
    // zero.
    EXPECT_EQ(diff.Saved, (std::array<std::int64_t, SavingCount>{}));
}

struct TSavingCase
{
    const char* Name;
    std::string_view Before;
    std::string_view After;
    TSaving Kind;
    // Signed, because a part of the page that grows counts as a negative saving.
    std::int64_t Expected;
};

TEST(DiffPages, CountsBytesSavedPerKind)
{
    // Worked sizes: "<p>a  \n  b</p>" is 14 bytes and "<p>a b</p>" is 10, so 4 bytes are saved.
    // "<strong>x</strong>" is 18 bytes and "<b>x</b>" is 8, so 10 are saved. "<p>a</p>" grows by 2
    // bytes to "<p>abc</p>", which counts as -2.
    const TSavingCase cases[] = {
        {"WhiteSpaceBetweenWords", "<p>a  \n  b</p>", "<p>a b</p>", TSaving::WhiteSpace, 4},
        {"WhiteSpaceInsideATag", "<p  class=a >x</p>", "<p class=a>x</p>", TSaving::WhiteSpace, 2},
        {"QuotesOfAValue", R"(<a href="x">t</a>)", "<a href=x>t</a>", TSaving::Quotes, 2},
        {"CommentBetweenWords", "a<!-- c -->b", "ab", TSaving::Comments, 10},
        {"ShortTags", "<strong>x</strong>", "<b>x</b>", TSaving::Tags, 10},
        {"RemovedMeta",
         "<head><meta name=generator content=x><title>t</title></head>",
         "<head><title>t</title></head>",
         TSaving::Meta,
         31},
        {"DocType", "<!DOCTYPE html>\n<html>", "<html>", TSaving::DocType, 15},
        {"GrownTextCountsNegative", "<p>a</p>", "<p>abc</p>", TSaving::Other, -2},
    };
    for (const TSavingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPageDiff diff = DiffPages(c.Before, c.After);
        EXPECT_EQ(diff.SavedBy(c.Kind), c.Expected);
        // every byte saved is counted under exactly one kind
        const std::int64_t total = std::accumulate(diff.Saved.begin(), diff.Saved.end(), 0LL);
        // When the after page is longer, the size_t difference wraps around. The cast to int64
        // turns it back into the negative number, for example 8 - 10 gives -2.
        EXPECT_EQ(total, static_cast<std::int64_t>(c.Before.size() - c.After.size()));
    }
}

} // namespace
} // namespace brv::compare
