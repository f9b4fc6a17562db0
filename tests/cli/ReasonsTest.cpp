// brv-cli's English words for a row's failure, why it was left and its note: the words its tsv
// and json rows have always carried, which scripts may match.

#include "cli/Reasons.h"

#include <gtest/gtest.h>

namespace brv::cli {
namespace {

using batch::TFileError;
using batch::TFileFailure;
using batch::TFileItem;
using batch::TFileNote;
using batch::TLeftReason;
using batch::TStage;
using verify::TDifferenceKind;

// Builds a failed row for one fixed path. The detail defaults to empty so that the table can test
// each stage's wording both with a detail and without one, as the Optimize/OptimizeUnsaid and
// Other/OtherUnsaid pairs do.
TFileItem Failed(TStage stage, TFileError error, std::string detail = {})
{
    return batch::FailedItem("/site/a.htm", TFileFailure{stage, error, std::move(detail)});
}

// Builds a row left as it was, for the given reason. The difference and the sameAs path default to
// empty, so only the check cases and the same-file case need to fill them in.
TFileItem Left(TLeftReason why, verify::TDifference difference = {}, std::string sameAs = {})
{
    // The path and size are fixed for every case, so the expected words can depend only on the
    // reason, the difference and sameAs set below.
    TFileItem item = batch::LeftItem("/site/a.htm", 10, why);
    item.Difference = std::move(difference);
    item.SameAs = std::move(sameAs);
    return item;
}

// Builds a successful row carrying a note. The expected words for these cases are the note alone,
// while the plain success case, with no note, expects an empty string.
TFileItem Noted(TFileNote note)
{
    TFileItem item = batch::MakeFileItem("/site/a.htm", 10, 8);
    item.Note = note;
    return item;
}

// The table shows how a row's words are built. A stage may put its own words before the error's
// words ("cannot list the folder: access denied"), give only the error's words (Read), or stand
// alone when the error is None. The Content, Backup and Manifest stages end with "; left
// untouched". Copy words Changed and NotFound differently. Check rows quote text, element,
// attribute and comment values, and write "nothing" for an empty side.
TEST(ReasonText, WordsEveryStageLeftReasonAndNoteInEnglish)
{
    // An unnamed struct holding one case. Name exists only for the trace, since every row shares
    // the same path.
    const struct
    {
        const char* Name;
        TFileItem Item;
        // Kept as a string_view, so each literal is compared by content with the string that
        // ReasonText returns.
        std::string_view Expected;
    } cases[] = {
        {"Success", batch::MakeFileItem("/site/a.htm", 10, 8), ""},
        {"List",
         Failed(TStage::List, TFileError::AccessDenied),
         "cannot list the folder: access denied"},
        {"Read", Failed(TStage::Read, TFileError::IoError), "input/output error"},
        {"Content",
         Failed(TStage::Content, TFileError::None),
         "holds NUL bytes (not 8-bit text); left untouched"},
        {"Optimize",
         Failed(TStage::Optimize, TFileError::None, "too long"),
         "optimizer failed: too long"},
        {"OptimizeUnsaid", Failed(TStage::Optimize, TFileError::None), "optimizer failed"},
        {"Backup",
         Failed(TStage::Backup, TFileError::NoSpace),
         "backup failed: no space left on the device; left untouched"},
        {"Manifest",
         Failed(TStage::Manifest, TFileError::ReadOnly),
         "backup failed: manifest: read-only file; left untouched"},
        {"Write", Failed(TStage::Write, TFileError::Changed), "changed during the run"},
        {"CopyChanged",
         Failed(TStage::Copy, TFileError::Changed),
         "backup copy changed since the run; not restored"},
        {"CopyMissing",
         Failed(TStage::Copy, TFileError::NotFound),
         "backup copy missing; not restored"},
        {"Other",
         Failed(TStage::Other, TFileError::None, "std::bad_alloc"),
         "failed: std::bad_alloc"},
        {"OtherUnsaid", Failed(TStage::Other, TFileError::None), "failed"},
        {"CheckMode",
         Left(TLeftReason::Check, {TDifferenceKind::Mode, "", "standards", "quirks"}),
         "left as it was: would change: rendering mode standards -> quirks"},
        {"CheckEncoding",
         Left(TLeftReason::Check, {TDifferenceKind::Encoding, "", "utf-8", "windows-1252"}),
         "left as it was: would change: declared encoding utf-8 -> windows-1252"},
        {"CheckText",
         Left(TLeftReason::Check, {TDifferenceKind::Text, "html>body>p[4]", "a b", "ab"}),
         R"(left as it was: would change: text at html>body>p[4]: "a b" -> "ab")"},
        {"CheckElement",
         Left(TLeftReason::Check, {TDifferenceKind::Element, "html>body", "<p>", ""}),
         R"(left as it was: would change: element at html>body: "<p>" -> nothing)"},
        {"CheckAttribute",
         Left(TLeftReason::Check, {TDifferenceKind::Attribute, "html>body>a", "", "x"}),
         R"(left as it was: would change: attribute at html>body>a: nothing -> "x")"},
        {"CheckComment",
         Left(TLeftReason::Check, {TDifferenceKind::Comment, "html", "c", ""}),
         R"(left as it was: would change: comment at html: "c" -> nothing)"},
        {"CheckNesting",
         Left(TLeftReason::Check, {TDifferenceKind::Nesting, "html", "20000", "20000"}),
         "left as it was: not checked: elements nested 20000 deep"},
        {"CheckSize",
         Left(TLeftReason::Check, {TDifferenceKind::Size, "", "900000000", ""}),
         "left as it was: not checked: 900000000 bytes, too large to parse"},
        {"SameFile",
         Left(TLeftReason::SameFile, {}, "/site/b.htm"),
         "left as it was: the same file as /site/b.htm"},
        {"ChangedSinceRun",
         Left(TLeftReason::ChangedSinceRun),
         "changed since the run; not restored"},
        {"ReplacedInPlace", Noted(TFileNote::ReplacedInPlace), "replaced in place"},
        {"DeletedSinceRun", Noted(TFileNote::DeletedSinceRun), "deleted since the run"},
        {"AlreadyAsBefore", Noted(TFileNote::AlreadyAsBefore), "already as before the run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only English is asked for. These are the words that tsv and json rows carry.
        EXPECT_EQ(ReasonText(c.Item, TLanguage::English), c.Expected);
    }
}

// These words also appear inside ReasonText rows. IoError's words are the whole Read row, and
// NoSpace's words follow "backup failed: " in the Backup row.
TEST(FileErrorText, WordsEveryErrorInEnglish)
{
    const std::pair<TFileError, std::string_view> cases[] = {
        {TFileError::None, "no error"},
        {TFileError::NotFound, "file not found"},
        {TFileError::AccessDenied, "access denied"},
        {TFileError::ReadOnly, "read-only file"},
        {TFileError::NotAFile, "not a regular file"},
        {TFileError::NoSpace, "no space left on the device"},
        {TFileError::IoError, "input/output error"},
        {TFileError::Exists, "a file of that name already exists"},
        {TFileError::NameTooLong, "path too long"},
        {TFileError::Changed, "changed during the run"},
    };
    // SCOPED_TRACE is given the expected words, because the enum values would print only as
    // numbers.
    for (const auto& [error, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(FileErrorText(error, TLanguage::English), expected);
    }
}

} // namespace
} // namespace brv::cli
