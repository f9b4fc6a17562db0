#pragma once
// The byte loops that look at many bytes at once, in one build per instruction set: plain C++,
// 16-byte SSE2, 32-byte AVX2 and 64-byte AVX-512BW. Each gives exactly what the plain one gives;
// the engine picks the widest the processor has when it starts a page.
//
// The files that build them with wider instruction sets include only this header and the
// processor's intrinsics, so that no inline function of the standard library is compiled with
// instructions that another processor may lack.

#include <cstddef>
#include <cstdint>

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

/// The loops of one instruction set.
struct TKernels
{
    /// The bit masks of the '<' and the '>' among the 64 bytes at block (bit i for byte i).
    void (*Classify)(const char* block, std::uint64_t& lessThan, std::uint64_t& greaterThan);
    /// Looks at every byte of a tag's text once. Reducing the spaces cannot change a text that
    /// holds no line break, no two spaces in a row, no space at its end and no space next to '='.
    TTagScan (*ScanTag)(const char* tag, std::size_t size);
    /// Copies a text run to out with every tab, and every line break when lineBreak is a space,
    /// made a space, and with collapse every space that follows a space dropped; gives the end of
    /// what was written. out has room for size bytes.
    char* (*CopyTextRun)(
        const char* text, std::size_t size, char* out, char lineBreak, bool collapse);
    /// The position of the first quote or apostrophe, or size when there is none.
    std::size_t (*FindQuote)(const char* text, std::size_t size);
    /// True when the text holds a byte of code 32 or below or an apostrophe.
    bool (*HoldsControlOrApostrophe)(const char* text, std::size_t size);
};

extern const TKernels PlainKernels;
#if defined(__x86_64__)
extern const TKernels Sse2Kernels;
extern const TKernels Avx2Kernels;
extern const TKernels Avx512Kernels;
#endif

} // namespace brv::engine
