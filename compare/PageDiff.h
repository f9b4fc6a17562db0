#pragma once
// The difference between a page and its compressed form, at the level of tags and words: each page
// is cut into tokens (a tag, a comment, a DOCTYPE, a word, a run of white space) and the two token
// sequences are compared. A compressed page is often one long line, so lines would show nothing.
//
// Positions and sizes are byte offsets into the page as given; tokens cover the page without gaps,
// so a token never splits a UTF-8 sequence (it is cut only at ASCII bytes); a marked range, too,
// begins and ends between characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brv::compare {

/// What a token of a page is.
enum class TTokenKind
{
    Word,    // text up to white space or a tag
    Space,   // a run of blanks, tabs and line breaks
    Tag,     // an opening or closing tag, or another <!...> or <?...> declaration
    Comment, // <!-- ... -->
    DocType, // <!DOCTYPE ...>
};

/// One token: its kind and where it lies in the page.
struct TToken
{
    TTokenKind Kind = TTokenKind::Word;
    std::size_t Begin = 0;
    std::size_t Size = 0;
};

/// Cuts a page into tokens; the content of SCRIPT, STYLE, TEXTAREA and TITLE is words and white
/// space only, since no tag starts inside it before its closing tag.
std::vector<TToken> Tokenize(std::string_view page);

/// A half-open byte range [Begin, End) of a page.
struct TRange
{
    std::size_t Begin = 0;
    std::size_t End = 0;
    bool operator==(const TRange&) const = default;
};

/// The kinds of change that bytes were saved by.
enum class TSaving
{
    WhiteSpace,
    Quotes,
    Comments,
    Tags, // shorter or removed tags other than META
    Meta,
    DocType,
    Other, // changed words
};
inline constexpr std::size_t SavingCount = 7;

/// What changed between two pages.
struct TPageDiff
{
    // Ranges of the page before that are gone, and of the page after that are new, in order,
    // adjacent ones merged. A tag rewritten in place has only its changed bytes marked.
    std::vector<TRange> Removed;
    std::vector<TRange> Added;
    /// Bytes saved per kind, indexed by TSaving; a negative count means the kind grew. The counts
    /// add up to the difference of the two sizes.
    std::array<std::int64_t, SavingCount> Saved{};

    std::int64_t SavedBy(TSaving kind) const { return Saved[static_cast<std::size_t>(kind)]; }
};

/// Compares the page before with the page after.
TPageDiff DiffPages(std::string_view before, std::string_view after);

} // namespace brv::compare
