#pragma once
// Reductions beyond the seven, run as one pass over the seven's output. Each reads the page as an
// HTML parser does (engine/ReduceScan.h) and rewrites only what leaves the parsed document as it
// was: never the inside of SCRIPT, TEXTAREA, PRE's text, comments or CDATA, nor SVG or MathML;
// STYLE's text only for its last semicolons. Every byte sequence gives an output.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ReduceScan.h"

namespace brv::engine {

/// The extra reductions, each on or off.
struct TExtraSwitches
{
    bool ShortDocType = false;      // a standards-mode DOCTYPE becomes <!doctype html>
    bool DefaultAttributes = false; // checked="checked" -> checked; default type, method go
    bool OptionalEndTags = false;   // end tags that a parser implies go
    bool StyleAttributes = false;   // style="..." reduced like STYLE; last ';' before '}' goes
    bool ClassLists = false;        // white space in class="..." collapsed and trimmed

    /// True when at least one reduction is on.
    bool Any() const
    {
        return ShortDocType || DefaultAttributes || OptionalEndTags || StyleAttributes ||
               ClassLists;
    }
    bool operator==(const TExtraSwitches&) const = default;
};

/// The rendering mode in which a DOCTYPE puts a page.
enum class TDocMode
{
    NoQuirks,
    LimitedQuirks,
    Quirks,
};

/// html with the reductions that switches turn on. With removeQuotes a value that a reduction
/// rewrote loses quotes it no longer needs.
std::string
ApplyExtraReductions(std::string_view html, const TExtraSwitches& switches, bool removeQuotes);

/// The mode a DOCTYPE token (from "<!" to '>') sets.
TDocMode DocTypeMode(std::string_view doctype);

/// The mode of the page: its DOCTYPE's, when one comes before anything but white space and
/// comments; quirks otherwise.
TDocMode PageMode(const std::vector<TToken>& tokens);

/// Writes a DOCTYPE that keeps no-quirks mode as <!doctype html>.
void ShortenDocType(std::vector<TToken>& tokens);

/// Drops the values of boolean attributes and the attributes that only repeat a default.
void ReduceDefaultAttributes(std::vector<TToken>& tokens);

/// Drops the end tags that a parser implies from what follows them.
void OmitEndTags(std::vector<TToken>& tokens, TDocMode mode);

/// Reduces style attributes as STYLE text is reduced and drops the semicolons before '}' and at
/// a style attribute's end.
void ReduceStyles(std::vector<TToken>& tokens, bool removeQuotes);

/// Collapses and trims the white space of class attributes.
void CollapseClassLists(std::vector<TToken>& tokens, bool removeQuotes);

/// CSS text without each ';' that only ends the last declaration of a block, and with atEnd
/// also the one at the text's end; strings, comments and escapes are left as they are.
std::string DropLastSemicolons(std::string_view css, bool atEnd);

} // namespace brv::engine
