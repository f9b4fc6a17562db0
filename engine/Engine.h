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

/// The instruction sets the engine's byte loops are built for; every one gives the same output.
enum class TVectorPath
{
    Plain,  // one byte at a time
    Sse2,   // 16 bytes at a time
    Avx2,   // 32 bytes at a time
    Avx512, // 64 bytes at a time (AVX-512BW)
};

/// True when this processor can take the path.
bool VectorPathAvailable(TVectorPath path);

/// The widest path this processor can take.
TVectorPath BestVectorPath();

/// Makes the page's line breaks what Optimize reads (one LF each, one at the end) where the page
/// lies. Optimize then gives the same output and needs no copy of a page its caller owns.
void NormalizeBreaks(std::string& page);

/// The page compressed by the switches. Line breaks (CR LF, CR, LF) come out as LF, or as
/// spaces when lines merge; a last line without a break gets one.
std::string Optimize(std::string_view page, const TSwitches& switches);

/// The same, with the byte loops of one path; the path must be available.
std::string Optimize(std::string_view page, const TSwitches& switches, TVectorPath path);

} // namespace brv::engine
