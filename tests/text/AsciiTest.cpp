/*
 * Checks the ASCII text helpers against tables of cases, each run under SCOPED_TRACE so a failing
 * assertion names its input. Case folding and case changes must touch only A–Z and a–z, so
 * multibyte UTF-8 and GBK bytes compare byte for byte. The two trimming sets are checked on the
 * same inputs. AnyListItem is checked both on a full walk and on an early stop.
 */
#include "text/Ascii.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace brv::text {
namespace {

TEST(AsciiFolding, OnlyAsciiLettersFold)
{
    struct TCase
    {
        std::string_view A;
        std::string_view B;
        bool Equal;
    };
    const TCase cases[] = {
        {"Meta", "mETA", true},
        {"", "", true},
        {"a", "ab", false},
        {"@[", "`{", false},             // one bit apart from letters, yet no letters
        {"\xc3\xa9", "\xc3\x89", false}, // a UTF-8 letter keeps its case
        {"\xb0\xa1", "\xb0\xa1", true},  // GBK bytes compare as they are
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " | " + std::string(c.B));
        EXPECT_EQ(EqualsNoCase(c.A, c.B), c.Equal);
        // UpperAscii and LowerAscii are held to the same expectations as EqualsNoCase, so all
        // three agree on every case in the table.
        EXPECT_EQ(UpperAscii(c.A) == UpperAscii(c.B), c.Equal);
        EXPECT_EQ(LowerAscii(c.A) == LowerAscii(c.B), c.Equal);
    }
    EXPECT_EQ(UpperAscii("az@[`{AZ\xc3\xa9"), "AZ@[`{AZ\xc3\xa9");
    EXPECT_EQ(LowerAscii("AZ@[`{az\xc3\x89"), "az@[`{az\xc3\x89");
    EXPECT_TRUE(StartsWithNoCase("<!DOCTYPE html>", "<!doctype"));
    EXPECT_FALSE(StartsWithNoCase("<!DOC", "<!doctype"));
    EXPECT_TRUE(IsAsciiLetter('z') && IsAsciiLetter('A'));
    EXPECT_FALSE(IsAsciiLetter('@') || IsAsciiLetter('`') || IsAsciiLetter('\xe9'));
}

TEST(AsciiTrimming, ControlsAndHtmlSpacesAreDifferentSets)
{
    struct TCase
    {
        std::string_view Input;
        std::string_view Controls;   // TrimControls: every byte of code 32 or below
        std::string_view HtmlSpaces; // TrimHtmlSpaces: space, tab, LF, FF, CR
    };
    // "\v" (11) and "\x01" are controls but not HTML spaces, so only TrimControls removes them.
    // "\xa0" is above 127, so neither trim removes it.
    const TCase cases[] = {
        {" \t\n\x01 a b \r", "a b", "\x01 a b"},
        {"\v x \v", "x", "\v x \v"},
        {"\f x\r\n", "x", "x"},
        {"\xe4\xb8\xad ", "\xe4\xb8\xad", "\xe4\xb8\xad"}, // bytes above 127 are text
        {"\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0"},
        {"  ", "", ""},
        {"", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(TrimControls(c.Input), c.Controls);
        EXPECT_EQ(TrimHtmlSpaces(c.Input), c.HtmlSpaces);
        // The IsOnly checks are expected to be true exactly when the matching trim leaves nothing,
        // for example "  " gives "" in both sets.
        EXPECT_EQ(IsOnlyControls(c.Input), c.Controls.empty());
        EXPECT_EQ(IsOnlyHtmlSpaces(c.Input), c.HtmlSpaces.empty());
    }
}

TEST(AsciiQuotes, OnlyTheTwoAttributeQuotes)
{
    EXPECT_TRUE(IsQuote('"') && IsQuote('\''));
    EXPECT_FALSE(IsQuote('`') || IsQuote('\0'));
}

TEST(AnyListItem, GivesEveryItemAsWrittenAndStopsAtTheFirstMatch)
{
    struct TCase
    {
        std::string_view List;
        std::vector<std::string_view> Items;
    };
    // Splitting at each semicolon without trimming gives one more item than there are semicolons.
    // So " b" keeps its space, the two trailing empties count, and an empty list still yields one
    // empty item.
    const TCase cases[] = {
        {"a; b;;", {"a", " b", "", ""}},
        {"", {""}},
        {"*.htm", {"*.htm"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.List);
        std::vector<std::string_view> seen;
        EXPECT_FALSE(AnyListItem(c.List, [&seen](std::string_view item) {
            seen.push_back(item);
            return false;
        }));
        EXPECT_EQ(seen, c.Items);
    }
    std::vector<std::string_view> seen;
    // The callback returns true at "y", so "z" is never visited and AnyListItem itself returns
    // true.
    EXPECT_TRUE(AnyListItem("x;y;z", [&seen](std::string_view item) {
        seen.push_back(item);
        return item == "y";
    }));
    EXPECT_EQ(seen, (std::vector<std::string_view>{"x", "y"}));
}

} // namespace
} // namespace brv::text
