/*
 * Checks the wildcard matching used for a run's mask list. A table of named cases drives
 * MatchesMaskList, and each case is traced by its name so that a failure says which rule broke. A
 * second test pins down which lists IsValidMaskList rejects. The cases cover masks cut at ';' with
 * blanks trimmed, matching of the whole name with letters in either case, a '*' that may match
 * nothing and backtracks, '?' as one UTF-8 character, and sets with ranges or '!' negation.
 */
#include <gtest/gtest.h>

#include "batch/Run.h"

namespace brv::batch {
namespace {

struct TMaskCase
{
    const char* Name;
    std::string_view FileName;
    std::string_view Masks;
    bool Expected;
};

// An unclosed set makes only its own mask match nothing; the other masks in the same list still
// apply, as the last case shows.
const TMaskCase MaskCases[] = {
    {"BlanksAroundMasksTrimmed", "a.htm", " *.htm ; *.HTML ", true},
    {"LettersInEitherCase", "B.html", " *.htm ; *.HTML ", true},
    {"WholeNameNotPrefix", "a.html", "*.htm", false},
    {"WholeNameNotInfix", "a.htm.bak", "*.htm", false},
    {"StarMatchesEmptyRun", ".htm", "*.htm", true},
    {"StarInTheMiddle", "index-old.htm", "index*.htm", true},
    {"StarsBacktrack", "aXbXc.htm", "*b*c.htm", true},
    {"QuestionIsOneCharacter", "a1.htm", "a?.htm", true},
    {"QuestionIsNotZeroCharacters", "a.htm", "a?.htm", false},
    {"QuestionIsOneUtf8Character", "页.htm", "?.htm", true},
    {"SetWithRange", "b.htm", "[a-c].htm", true},
    {"SetRangeFoldsCase", "B.htm", "[a-c].htm", true},
    {"SetOutsideRange", "d.htm", "[a-c].htm", false},
    {"NegatedSet", "d.htm", "[!a-c].htm", true},
    {"NegatedSetRejects", "a.htm", "[!a-c].htm", false},
    {"SetOfSingles", "x.htm", "[xyz].htm", true},
    {"NonAsciiBytesMatchOnlyThemselves", "页.htm", "頁.htm", false},
    {"EmptyListMatchesNothing", "a.htm", "", false},
    {"EmptyPiecesDoNoHarm", "a.txt", ";;*.htm;;*.txt;", true},
    {"FirstMatchOfManyWins", "a.shtml", "*.htm;*.shtml", true},
    {"UnclosedSetMatchesNothing", "a.htm", "[a.htm", false},
    {"UnclosedSetSparesTheOtherMasks", "a.htm", "[a;*.htm", true},
};

TEST(MatchesMaskList, FollowsTheWildcardRules)
{
    for (const TMaskCase& c : MaskCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MatchesMaskList(c.FileName, c.Masks), c.Expected);
    }
}

TEST(IsValidMaskList, RejectsOnlyASetWithoutItsEnd)
{
    EXPECT_TRUE(IsValidMaskList("*.htm;*.html"));
    EXPECT_TRUE(IsValidMaskList("[a-c]*.htm; [!x].htm"));
    EXPECT_FALSE(IsValidMaskList("*.htm;[a-c.htm"));
    EXPECT_FALSE(IsValidMaskList("[a;b]")); // masks are cut at ';' first
}

} // namespace
} // namespace brv::batch
