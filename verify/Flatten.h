#pragma once
// A parsed document as the sequence of what the comparison looks at: elements opening and
// closing, text as shown, and the comments that count. Two documents that a browser shows alike
// give equal sequences.
//
// Text outside preserved elements has each run of white space taken as one space; a space that
// the default style sheet drops (at the edge of a block box, beside a BR) is gone, and a kept
// space always follows the word before it, whichever side of an inline tag it sat on.

#include <cstdint>
#include <gumbo.h>
#include <string>
#include <vector>

#include "verify/Verify.h"

namespace brv::verify {

/// What one token of the sequence is.
enum class TTokenKind
{
    Open,
    Close,
    Text,
    Comment,
};

/// No element: the token lies outside every element (a comment before HTML).
inline constexpr std::uint32_t NoElement = UINT32_MAX;

/// One token: an element's name and its attributes as text, or a text with the formatting
/// marks it carries, or a comment. Element is the index of the Open token of the element the
/// token belongs to (an Open token's own is that of the element around it), for the report.
struct TToken
{
    TTokenKind Kind = TTokenKind::Text;
    std::string Name;  // the element's name (Open, Close); the marks, "b,i" (Text)
    std::string Value; // the attributes, ` a="x"` (Open); " " when a space follows (Close); the
                       // text (Text, Comment)
    std::uint32_t Element = NoElement;
    const char* LongName = nullptr; // the name the source gave, when short tags changed it

    bool operator==(const TToken& other) const
    {
        return Kind == other.Kind && Name == other.Name && Value == other.Value;
    }
};

/// The tokens of a parsed document under the switches.
std::vector<TToken> Flatten(const GumboNode* document, const TSwitches& switches);

/// The place of the element whose Open token is at index open: "html>body>div[3]>p[2]".
std::string ElementPath(const std::vector<TToken>& tokens, std::uint32_t open);

} // namespace brv::verify
