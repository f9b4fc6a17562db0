// The byte loops with 32-byte AVX2 vectors; this file alone is built for AVX2, and the engine
// takes it only on a processor that has it.

#include "engine/Vector.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace brv::engine {

namespace {

// The V of engine/VectorBody.h for AVX2: every template there takes its width, loads, stores and
// bit masks (bit i for byte i) from here.
struct TAvx2
{
    static constexpr std::size_t Width = 32;
    using TVec = __m256i;

    static TVec Load(const char* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static TVec LoadPartial(const char* p, std::size_t count)
    {
        // Zeroed so the bytes past count read as NUL; only count bytes (at most 32) are read from
        // p, so nothing past the text is touched.
        alignas(32) char padded[32] = {};
        __builtin_memcpy(padded, p, count);
        return Load(padded);
    }
    static void Store(char* p, TVec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static void StorePartial(char* p, TVec v, std::size_t count)
    {
        alignas(32) char padded[32];
        Store(padded, v);
        __builtin_memcpy(p, padded, count);
    }
    static std::uint64_t Bits(TVec m)
    {
        // The int from movemask goes through uint32_t first: when byte 31 matches it is negative
        // and would otherwise fill bits 32 to 63.
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
    }
    static std::uint64_t Eq(TVec v, char c)
    {
        return Bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)));
    }
    static std::uint64_t AtMost32(TVec v)
    {
        const __m256i limit = _mm256_set1_epi8(32);
        // AVX2 has no unsigned byte compare, so max(v, 32) equals 32 just for bytes 0 to 32; a
        // byte 0x80 gives 0x80 and no bit.
        return Bits(_mm256_cmpeq_epi8(_mm256_max_epu8(v, limit), limit));
    }
    static TVec Map(TVec v, char lineBreak)
    {
        v = _mm256_blendv_epi8(
            v, _mm256_set1_epi8(' '), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')));
        return _mm256_blendv_epi8(
            v, _mm256_set1_epi8(lineBreak), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')));
    }
};

#include "engine/VectorBody.h"

} // namespace

const TKernels Avx2Kernels = KernelsOf<TAvx2>();

} // namespace brv::engine
#endif
