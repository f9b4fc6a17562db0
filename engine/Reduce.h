#pragma once
// Reductions beyond the seven, run as one pass over the seven's output. Each reads the page as an
// HTML parser does (engine/ReduceScan.h) and rewrites only what leaves the parsed document as it
// was: never the inside of SCRIPT, TEXTAREA, PRE, comments or CDATA, nor SVG or MathML;
// STYLE's text only for its last semicolons. Every byte sequence gives an output.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/ReduceScan.h"

namespace brv::engine {

/// The extra reductions, in the order the guard tries them one by one.
inline constexpr bool TSwitches::*ExtraReductions[] = {
    &TSwitches::ShortDocType,
    &TSwitches::DefaultAttributes,
    &TSwitches::OptionalEndTags,
    &TSwitches::StyleAttributes,
    &TSwitches::ClassLists,
};

/// True when at least one extra reduction is on.
bool AnyExtraReduction(const TSwitches& switches);

/// The switches with every extra reduction off: the seven alone.
TSwitches WithoutExtraReductions(TSwitches switches);

/// The switches with every reduction on that keeps the document: all of the seven but
/// RemoveDocType, and every extra one. The META names stay as they are.
TSwitches WithMaxReductions(TSwitches switches);

/// The rendering mode in which a DOCTYPE puts a page.
enum class TDocMode
{
    NoQuirks,
    LimitedQuirks,
    Quirks,
};

/// html with the extra reductions that switches turn on; with RemoveQuotes a value that one of
/// them rewrote loses the quotes it no longer needs.
std::string ApplyExtraReductions(std::string_view html, const TSwitches& switches);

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
