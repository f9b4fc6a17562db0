#pragma once
// The engine's one entry point: a page and the switches in, the compressed page out. Standard
// C++ only, no I/O; every byte sequence gives an output and nothing is thrown on purpose.
// Strings are bytes; only ASCII letters fold their case.

#include <string>
#include <string_view>

namespace brv::engine {

/// The reductions one run applies, and the META names that RemoveMetas removes.
struct TSwitches
{
    bool RemoveWhitespaces = false;
    bool MergeLine = false;
    bool RemoveQuotes = false;
    bool UseShortTags = false;
    bool RemoveComments = false;
    bool RemoveMetas = false;
    bool RemoveDocType = false;
    std::string Metas; // names separated by ";"

    // Reductions beyond the seven, applied to their output (engine/Reduce.h).
    bool ShortDocType = false;      // a standards-mode DOCTYPE becomes <!doctype html>
    bool DefaultAttributes = false; // checked="checked" -> checked; default type, method go
    bool OptionalEndTags = false;   // end tags that a parser implies go
    bool StyleAttributes = false;   // style="..." reduced like STYLE; last ';' before '}' goes
    bool ClassLists = false;        // white space in class="..." collapsed and trimmed

    bool operator==(const TSwitches&) const = default;
};

/// The page compressed by the switches. Line breaks (CR LF, CR, LF) come out as LF, or as
/// spaces when lines merge; a last line without a break gets one.
std::string Optimize(std::string_view page, const TSwitches& switches);

} // namespace brv::engine
