#include "engine/TagScan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/HTMLTools.h"
#include "engine/Optimize.h"

namespace brv::engine {

namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// The preserved blocks, each with the tag that opens and the tag that closes it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> PreservedBlockTags = {{
    {"PRE", "/PRE"},
    {"TEXTAREA", "/TEXTAREA"},
    {"SCRIPT", "/SCRIPT"},
    {"STYLE", "/STYLE"},
    {"CFMAIL", "/CFMAIL"},
}};

// Every tag name that means something to the handler, in a small open-addressing table.
class TTagTable
{
public:
    TTagTable()
    {
        for (const std::string_view name : InlineObjectTags) {
            Slot(name).InlineObject = true;
        }
        for (const std::string_view name : BlockTags) {
            Slot(name).Block = true;
        }
        for (const auto& [longName, shortName] : ShortTags) {
            Slot(longName).ShortName = shortName;
        }
        for (std::size_t i = 0; i < PreservedBlockTags.size(); ++i) {
            TTagInfo& open = Slot(PreservedBlockTags[i].first);
            open.PreservedBlock = static_cast<int>(i);
            open.OpensBlock = true;
            Slot(PreservedBlockTags[i].second).PreservedBlock = static_cast<int>(i);
        }
        Slot("!DOCTYPE").DocType = true;
        Slot("META").Meta = true;
    }

    // The entry of a tag name as written (any case), or nullptr for a name of no meaning.
    const TTagInfo* Find(std::string_view name) const
    {
        if (name.empty() || name.size() > MaxName) {
            return nullptr;
        }
        const TKey key = KeyOf(name);
        for (std::size_t h = Hash(key);; h = (h + 1) % Size) {
            const TSlot& slot = FSlots[h];
            if (slot.Info.Name.empty()) {
                return nullptr;
            }
            if (slot.Key == key) {
                return &slot.Info;
            }
        }
    }

private:
    static constexpr std::size_t Size = 256;
    static constexpr std::size_t MaxName = 15;

    // A name of up to 15 bytes, upper case and padded with NUL bytes, with its length: two
    // compares of whole words instead of a string compare.
    struct TKey
    {
        std::uint64_t Low = 0;
        std::uint64_t High = 0;
        bool operator==(const TKey&) const = default;
    };

    struct TSlot
    {
        TKey Key;
        TTagInfo Info;
    };

    // Built in registers: bytes stored one by one and read back as words would stall the load.
    static TKey KeyOf(std::string_view name)
    {
        TKey key;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto byte =
                static_cast<std::uint64_t>(static_cast<unsigned char>(UpCase(name[i])));
            (i < 8 ? key.Low : key.High) |= byte << (8 * (i % 8));
        }
        key.High |= static_cast<std::uint64_t>(name.size()) << 56;
        return key;
    }

    static std::size_t Hash(const TKey& key)
    {
        const std::uint64_t mixed =
            (key.Low ^ (key.High * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::size_t>(mixed >> 56) % Size;
    }

    TTagInfo& Slot(std::string_view name)
    {
        const TKey key = KeyOf(name);
        for (std::size_t h = Hash(key);; h = (h + 1) % Size) {
            TSlot& slot = FSlots[h];
            if (slot.Info.Name.empty()) {
                slot.Key = key;
                slot.Info.Name = name;
                return slot.Info;
            }
            if (slot.Key == key) {
                return slot.Info;
            }
        }
    }

    std::array<TSlot, Size> FSlots{};
};

const TTagTable TagTable;

} // namespace

// Long tags (inline styles, data attributes) hold most of a page's tag bytes: sixteen bytes are
// looked at in one step where the processor allows, and only the tail one by one.
TTagScan ScanTag(std::string_view tag)
{
    TTagScan scan;
    const std::size_t n = tag.size();
    const char* const p = tag.data();
    scan.NameEnd = n;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i lineBreak = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    // What is only asked "anywhere?" is gathered in vectors and looked at once at the end.
    __m128i reduce = _mm_setzero_si128();
    __m128i breaks = _mm_setzero_si128();
    __m128i quotes = _mm_setzero_si128();
    __m128i tabs = _mm_setzero_si128();
    // Sixteen bytes from block, whose first byte is byte offset of the tag, and the byte after.
    const auto look = [&](const char* block, std::size_t offset) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
        const __m128i spaces = _mm_cmpeq_epi8(v, space);
        const __m128i lfs = _mm_cmpeq_epi8(v, lineBreak);
        const __m128i nextSpaces = _mm_cmpeq_epi8(next, space);
        const __m128i nextSpaceOrEquals = _mm_or_si128(nextSpaces, _mm_cmpeq_epi8(next, equals));
        if (scan.NameEnd == n) {
            const int ends = _mm_movemask_epi8(_mm_or_si128(spaces, lfs));
            if (ends != 0) {
                scan.NameEnd =
                    offset + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(ends)));
            }
        }
        // a space before a space or '=', or an '=' before a space
        reduce = _mm_or_si128(reduce, _mm_and_si128(spaces, nextSpaceOrEquals));
        reduce = _mm_or_si128(reduce, _mm_and_si128(_mm_cmpeq_epi8(v, equals), nextSpaces));
        breaks = _mm_or_si128(breaks, lfs);
        tabs = _mm_or_si128(tabs, _mm_cmpeq_epi8(v, tab));
        quotes = _mm_or_si128(quotes, _mm_cmpeq_epi8(v, quote));
        quotes = _mm_or_si128(quotes, _mm_cmpeq_epi8(v, apostrophe));
    };
    std::size_t i = 0;
    for (; i + 17 <= n; i += 16) { // the byte after the block is read too
        look(p + i, i);
    }
    if (i < n) {
        // The last bytes, at most sixteen, padded with NUL bytes, which match nothing looked for.
        alignas(16) char last[32] = {};
        std::memcpy(last, p + i, n - i);
        look(last, i);
    }
    scan.LineBreak = _mm_movemask_epi8(breaks) != 0;
    scan.SpacesToReduce = scan.LineBreak || _mm_movemask_epi8(reduce) != 0 || tag.ends_with(' ');
    scan.Quote = _mm_movemask_epi8(quotes) != 0;
    scan.Tab = _mm_movemask_epi8(tabs) != 0;
#else
    for (std::size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == ' ') {
            scan.NameEnd = std::min(scan.NameEnd, i);
            if (i + 1 == n || p[i + 1] == ' ' || p[i + 1] == '=' || (i > 0 && p[i - 1] == '=')) {
                scan.SpacesToReduce = true;
            }
        } else if (c == '\n') {
            scan.NameEnd = std::min(scan.NameEnd, i);
            scan.LineBreak = true;
            scan.SpacesToReduce = true;
        } else if (IsQuote(c)) {
            scan.Quote = true;
        } else if (c == '\t') {
            scan.Tab = true;
        }
    }
#endif
    return scan;
}

std::size_t FindQuote(std::string_view s, std::size_t from)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    for (; i + 16 <= s.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        const int m = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe)));
        if (m != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(m)));
        }
    }
#endif
    for (; i < s.size(); ++i) {
        if (IsQuote(s[i])) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool HoldsControlOrApostrophe(std::string_view value)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i controls = _mm_set1_epi8(' ');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    for (; i + 16 <= value.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + i));
        // max(v, 32) == 32 holds for the bytes of code 32 or below
        const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(v, controls), controls);
        if (_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(v, apostrophe))) != 0) {
            return true;
        }
    }
#endif
    for (; i < value.size(); ++i) {
        if (IsControlOrSpace(value[i]) || value[i] == '\'') {
            return true;
        }
    }
    return false;
}

const TTagInfo* FindTagInfo(std::string_view name)
{
    return TagTable.Find(name);
}

} // namespace brv::engine
