#pragma once
// The reading that the extra reductions share: a page cut into tokens the way an HTML parser's
// tokenizer cuts it (text, tags, comments, the DOCTYPE, the raw contents of SCRIPT, STYLE,
// TEXTAREA, TITLE and their kin), so that a reduction touches a tag only where a browser sees one
// and never the inside of a script or a comment. Strings are bytes; names fold the case of ASCII
// letters only. Positions inside a tag's text count from its '<', 0-based.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/Ascii.h"

namespace brv::engine {

/// What a token of the page is.
enum class TTokenKind
{
    Text,     // character data between tags
    RawText,  // the contents of SCRIPT, STYLE, TEXTAREA, TITLE, XMP, IFRAME, NOEMBED, ...
    StartTag, // <name ...>
    EndTag,   // </name ...>
    Comment,  // <!--...-->, and what a parser also reads as one: <?...>, <!x...>, </0...>
    DocType,  // <!DOCTYPE ...>
    Other,    // CDATA sections, "</>", a tag cut off by the end of the page
};

/// One token: a view of the page as written, and the text that replaces it once a reduction
/// rewrote or dropped it. Small and cheap to move: a page has one for every tag and text run.
struct TToken
{
    std::string_view Raw;              // as written, brackets included
    std::string_view Name;             // a tag's name as written; for RawText the element's name
    std::unique_ptr<std::string> Edit; // the rewritten token, when a reduction rewrote it
    TTokenKind Kind = TTokenKind::Text;
    bool Foreign = false;     // in SVG or MathML, or one of their elements: never rewritten
    bool InPre = false;       // inside PRE or LISTING, whose contents stay as written
    bool SelfClosing = false; // a start tag that ends in "/>"

    /// The token as it now stands.
    std::string_view Current() const { return Edit ? std::string_view(*Edit) : Raw; }
    /// True when a reduction rewrote the token.
    bool Edited() const { return Edit != nullptr; }
    /// Replaces the token's text.
    void Rewrite(std::string text) { Edit = std::make_unique<std::string>(std::move(text)); }
};

/// Cuts html into tokens that, joined, give html back byte for byte.
std::vector<TToken> Tokenize(std::string_view html);

/// The tokens' current texts joined.
std::string JoinTokens(const std::vector<TToken>& tokens);

/// One attribute of a tag's text.
struct TAttribute
{
    std::string_view Name;  // as written
    std::string_view Value; // without its quotes; empty when there is none
    char Quote = '\0';      // '"' or '\'' around the value, NUL when bare or absent
    bool HasValue = false;  // an '=' follows the name
    std::size_t Begin = 0;  // the name's first byte in the tag's text
    std::size_t NameEnd = 0;
    std::size_t End = 0; // after the value (its closing quote included), or after the name
};

/// The attributes of a tag's text (from its '<' to its '>'), in order, as a parser reads them.
std::vector<TAttribute> ParseAttributes(std::string_view tag);

} // namespace brv::engine
