// The byte loops with 16-byte SSE2 vectors, which every x86-64 processor has.

#include "engine/Vector.h"

#if defined(__x86_64__)
#include <emmintrin.h>

namespace brv::engine {

namespace {

// The V of engine/VectorBody.h for SSE2; at width 16, ClassifyWith loads four vectors per 64-byte
// block.
struct TSse2
{
    static constexpr std::size_t Width = 16;
    using TVec = __m128i;

    static TVec Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static TVec LoadPartial(const char* p, std::size_t count)
    {
        // Zeroed, so bytes past count (at most 16) read as NUL, and p is read only for count
        // bytes.
        alignas(16) char padded[16] = {};
        __builtin_memcpy(padded, p, count);
        return Load(padded);
    }
    static void Store(char* p, TVec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static void StorePartial(char* p, TVec v, std::size_t count)
    {
        // The whole vector goes to this buffer and only count bytes reach p, so nothing past the
        // output is written.
        alignas(16) char padded[16];
        Store(padded, v);
        __builtin_memcpy(p, padded, count);
    }
    static std::uint64_t Bits(TVec m)
    {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(m)) & 0xFFFFU;
    }
    static std::uint64_t Eq(TVec v, char c) { return Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))); }
    static std::uint64_t AtMost32(TVec v)
    {
        // max(v, 32) == 32 holds for the bytes of code 32 or below
        const __m128i limit = _mm_set1_epi8(32);
        return Bits(_mm_cmpeq_epi8(_mm_max_epu8(v, limit), limit));
    }
    static TVec Map(TVec v, char lineBreak)
    {
        const __m128i isTab = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
        // SSE2 has no byte blend: the lanes where the compare gave all ones take ' ', the rest
        // keep v; tabs are mapped before line feeds, as in the plain loop.
        v = _mm_or_si128(_mm_and_si128(isTab, _mm_set1_epi8(' ')), _mm_andnot_si128(isTab, v));
        const __m128i isLf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
        return _mm_or_si128(_mm_and_si128(isLf, _mm_set1_epi8(lineBreak)),
                            _mm_andnot_si128(isLf, v));
    }
};

#include "engine/VectorBody.h"

} // namespace

const TKernels Sse2Kernels = KernelsOf<TSse2>();

} // namespace brv::engine
#endif
