#pragma once
// The document check: a page is rewritten only when an HTML5 parser sees the same document in
// the new text as in the old one. Both texts are parsed, reduced to what a browser shows (the
// rendering mode, the element tree, the text with white space as the default style sheet
// collapses it) and compared; the first difference is given with its place in the tree.
//
// Texts are bytes in the page's declared encoding; the check converts both sides to UTF-8 the
// same way before parsing. Nothing here throws on purpose; every byte sequence gets a verdict.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace brv::verify {

/// The engine's switches; of them, short tags (STRONG/B, EM/I, STRIKE/S are one element),
/// comment removal (comments written as "<!--" do not count) and META removal (META elements
/// named in Metas do not count) decide what may differ without being a change.
using TSwitches = engine::TSwitches;

/// How a browser lays the page out, as its DOCTYPE decides.
enum class TMode
{
    NoQuirks,
    LimitedQuirks,
    Quirks,
};

/// What kind of difference the check found first.
enum class TDifferenceKind
{
    None,
    Encoding,  // the two texts declare different encodings
    Mode,      // the rendering mode
    Element,   // an element's name, or an element on one side only
    Attribute, // an element's attributes
    Text,      // the text as shown
    Comment,   // a comment that counts
    Nesting,   // a page nested too deeply to parse in reasonable time: not checked
    Size,      // a page too large to parse within reasonable memory: not checked
};

/// The first difference: its kind, its place (html>body>div[3]>p[2]) and the two sides.
struct TDifference
{
    TDifferenceKind Kind = TDifferenceKind::None;
    std::string Path;   // the element at or inside which the sides differ
    std::string Before; // the old side, shortened around the difference (Nesting: its depth;
                        // Size: its bytes)
    std::string After;  // the new side, shortened the same way
};

/// A check's verdict: the two rendering modes and the first difference, if any.
struct TCheckResult
{
    TMode ModeBefore = TMode::NoQuirks;
    TMode ModeAfter = TMode::NoQuirks;
    TDifference Difference;

    /// True when the check found the same document on both sides.
    bool Same() const { return Difference.Kind == TDifferenceKind::None; }
};

/// One parsed page; owns the parser's tree.
class TDocument
{
public:
    /// Parses text, which must be UTF-8 (invalid bytes read as U+FFFD).
    explicit TDocument(std::string_view utf8);
    ~TDocument();
    TDocument(TDocument&&) noexcept;
    TDocument& operator=(TDocument&&) noexcept;

    /// The rendering mode the page's DOCTYPE gives.
    TMode Mode() const;
    /// The parser's document node (a GumboNode), for the comparison.
    const void* Root() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

/// Compares two parsed documents under the switches: same, or the first difference.
TCheckResult
CompareDocuments(const TDocument& before, const TDocument& after, const TSwitches& switches);

/// Converts, parses and compares an old and a new page text.
TCheckResult CheckPage(std::string_view before, std::string_view after, const TSwitches& switches);

/// The largest page the check parses: the parser's tree takes many times the page's size.
inline constexpr std::size_t MaxCheckedBytes = std::size_t{64} << 20;

/// The name of a rendering mode as the check reports it: "standards", "almost standards",
/// "quirks".
std::string_view ModeName(TMode mode);

} // namespace brv::verify
