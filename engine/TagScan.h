#pragma once
// Quick looks at a tag's text for the tag handler: what its name is and means, and whether a
// rewriting step could change it at all, so that most tags skip the steps that would not.
// Strings are bytes; tag names fold the case of ASCII letters only.

#include <cstddef>
#include <string_view>

namespace brv::engine {

/// What one look at a tag's text tells the handler.
struct TTagScan
{
    std::size_t NameEnd = 0;     // the name's end: its first space or line break, or the end
    bool LineBreak = false;      // the text holds a line break
    bool Tab = false;            // the text holds a tab
    bool Quote = false;          // the text holds a quote
    bool SpacesToReduce = false; // reducing its spaces could change the text
};

/// Looks at every byte of a tag's text once. Reducing the spaces cannot change a text that
/// holds no line break, no two spaces in a row, no space at its end and no space next to '='.
TTagScan ScanTag(std::string_view tag);

/// The position of the first quote or apostrophe of s at or after from; npos when none.
std::size_t FindQuote(std::string_view s, std::size_t from = 0);

/// True when value holds a byte of code 32 or below or an apostrophe.
bool HoldsControlOrApostrophe(std::string_view value);

/// What the tag handler needs to know of a tag name.
struct TTagInfo
{
    std::string_view Name; // upper case; empty marks a free slot of the table
    bool InlineObject = false;
    bool Block = false;
    std::string_view ShortName; // the name UseShortTags writes instead, or empty
    int PreservedBlock = -1;    // 0 PRE, 1 TEXTAREA, 2 SCRIPT, 3 STYLE, 4 CFMAIL; -1 for none
    bool OpensBlock = false;    // with PreservedBlock: an opening (true) or closing tag
    bool DocType = false;
    bool Meta = false;
};

/// The entry of a tag name as written (any case), or nullptr for a name that means nothing to
/// the handler. One look-up instead of a walk through every name table.
const TTagInfo* FindTagInfo(std::string_view name);

} // namespace brv::engine
