// The byte loops with 64-byte AVX-512BW vectors; this file alone is built for AVX-512BW, and the
// engine takes it only on a processor that has it. Its compares give bit masks directly, and a
// partial load reads no byte past the text.

#include "engine/Vector.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace brv::engine {

namespace {

struct TAvx512
{
    static constexpr std::size_t Width = 64;
    using TVec = __m512i;

    static TVec Load(const char* p) { return _mm512_loadu_si512(p); }
    static TVec LoadPartial(const char* p, std::size_t count)
    {
        const __mmask64 wanted = count >= 64 ? ~0ULL : (1ULL << count) - 1;
        return _mm512_maskz_loadu_epi8(wanted, p);
    }
    static void Store(char* p, TVec v) { _mm512_storeu_si512(p, v); }
    static void StorePartial(char* p, TVec v, std::size_t count)
    {
        _mm512_mask_storeu_epi8(p, count >= 64 ? ~0ULL : (1ULL << count) - 1, v);
    }
    static std::uint64_t Eq(TVec v, char c)
    {
        return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c));
    }
    static std::uint64_t AtMost32(TVec v)
    {
        return _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(32));
    }
    static TVec Map(TVec v, char lineBreak)
    {
        v = _mm512_mask_blend_epi8(Eq(v, '\t'), v, _mm512_set1_epi8(' '));
        return _mm512_mask_blend_epi8(Eq(v, '\n'), v, _mm512_set1_epi8(lineBreak));
    }
};

#include "engine/VectorBody.h"

} // namespace

const TKernels Avx512Kernels = KernelsOf<TAvx512>();

} // namespace brv::engine
#endif
