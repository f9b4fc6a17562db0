// The byte loops one byte at a time: the reference that every vector build must equal, and the
// build on processors without vectors.

#include <algorithm>

#include "engine/Vector.h"
#include "text/Ascii.h"

namespace brv::engine {

namespace {

// Bit k of each mask marks block[k], and exactly 64 bytes are read; "<a>" at the start sets bit 0
// of lessThan and bit 2 of greaterThan.
void Classify(const char* block, std::uint64_t& lessThan, std::uint64_t& greaterThan)
{
    lessThan = 0;
    greaterThan = 0;
    for (std::size_t k = 0; k < 64; ++k) {
        lessThan |= static_cast<std::uint64_t>(block[k] == '<') << k;
        greaterThan |= static_cast<std::uint64_t>(block[k] == '>') << k;
    }
}

TTagScan ScanTag(const char* p, std::size_t n)
{
    TTagScan scan;
    scan.NameEnd = n;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == ' ') {
            scan.NameEnd = std::min(scan.NameEnd, i);
            // A space can go when it ends the tag, stands before a space or '=', or comes after
            // '='; in "a = b" both spaces count.
            if (i + 1 == n || p[i + 1] == ' ' || p[i + 1] == '=' || (i > 0 && p[i - 1] == '=')) {
                scan.SpacesToReduce = true;
            }
        } else if (c == '\n') {
            scan.NameEnd = std::min(scan.NameEnd, i);
            scan.LineBreak = true;
            scan.SpacesToReduce = true;
        } else if (text::IsQuote(c)) {
            scan.Quote = true;
        } else if (c == '\t') {
            scan.Tab = true;
        }
    }
    return scan;
}

char* CopyTextRun(const char* p, std::size_t n, char* out, char lineBreak, bool collapse)
{
    // The previous byte after mapping, NUL at first so a leading space is kept; it moves on even
    // for a dropped byte, so "a \t b" keeps one space.
    char last = '\0';
    for (std::size_t i = 0; i < n; ++i) {
        char c = p[i];
        c = c == '\t' ? ' ' : c;
        c = c == '\n' ? lineBreak : c;
        if (!collapse || c != ' ' || last != ' ') {
            *out++ = c;
        }
        last = c;
    }
    return out;
}

std::size_t FindQuote(const char* p, std::size_t n)
{
    return static_cast<std::size_t>(std::find_if(p, p + n, text::IsQuote) - p);
}

bool HoldsControlOrApostrophe(const char* p, std::size_t n)
{
    return std::any_of(p, p + n, [](char c) { return text::IsControlOrSpace(c) || c == '\''; });
}

} // namespace

// The members are given in the same order as KernelsOf in engine/VectorBody.h gives them.
const TKernels PlainKernels = {Classify, ScanTag, CopyTextRun, FindQuote, HoldsControlOrApostrophe};

} // namespace brv::engine
