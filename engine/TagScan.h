#pragma once
// What a tag's name means to the tag handler, found with one look-up. Tag names fold the case of
// ASCII letters only.

#include <cstddef>
#include <string_view>

namespace brv::engine {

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
