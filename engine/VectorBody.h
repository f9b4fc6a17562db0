// The byte loops of engine/Vector.h written once for any vector width: V gives the width, loads,
// stores and the compares as bit masks (bit i for byte i). Included, inside an unnamed namespace,
// by the file of each instruction set, which defines V and its kernel table. Nothing from the
// standard library: see engine/Vector.h.

template <class V>
void ClassifyWith(const char* block, std::uint64_t& lessThan, std::uint64_t& greaterThan)
{
    std::uint64_t lt = 0;
    std::uint64_t gt = 0;
    for (std::size_t k = 0; k < 64; k += V::Width) {
        const typename V::TVec v = V::Load(block + k);
        lt |= V::Eq(v, '<') << k;
        gt |= V::Eq(v, '>') << k;
    }
    lessThan = lt;
    greaterThan = gt;
}

// Long tags (inline styles, data attributes) hold most of a page's tag bytes: a whole vector is
// looked at in one step, and what is only asked "anywhere?" is gathered in masks.
template <class V> TTagScan ScanTagWith(const char* p, std::size_t n)
{
    TTagScan scan;
    scan.NameEnd = n;
    std::uint64_t reduce = 0;
    std::uint64_t breaks = 0;
    std::uint64_t quotes = 0;
    std::uint64_t tabs = 0;
    // v holds the bytes from offset on, after the byte that follows them; what follows a byte is
    // read from the masks shifted by one.
    const auto look = [&](typename V::TVec v, std::size_t offset, char after) {
        constexpr std::uint64_t last = std::uint64_t{1} << (V::Width - 1);
        const std::uint64_t spaces = V::Eq(v, ' ');
        const std::uint64_t lineBreaks = V::Eq(v, '\n');
        const std::uint64_t equals = V::Eq(v, '=');
        const std::uint64_t nextSpaces = (spaces >> 1) | (after == ' ' ? last : 0);
        const std::uint64_t nextEquals = (equals >> 1) | (after == '=' ? last : 0);
        if (scan.NameEnd == n && (spaces | lineBreaks) != 0) {
            scan.NameEnd = offset + static_cast<std::size_t>(__builtin_ctzll(spaces | lineBreaks));
        }
        // a space before a space or '=', or an '=' before a space
        reduce |= (spaces & (nextSpaces | nextEquals)) | (equals & nextSpaces);
        breaks |= lineBreaks;
        tabs |= V::Eq(v, '\t');
        quotes |= V::Eq(v, '"') | V::Eq(v, '\'');
    };
    std::size_t i = 0;
    for (; i + V::Width + 1 <= n; i += V::Width) { // the byte after the block is read too
        look(V::Load(p + i), i, p[i + V::Width]);
    }
    if (i < n) {
        // The last bytes, at most a vector, padded with NUL bytes, which match nothing looked for.
        look(V::LoadPartial(p + i, n - i), i, '\0');
    }
    scan.LineBreak = breaks != 0;
    scan.SpacesToReduce = scan.LineBreak || reduce != 0 || (n > 0 && p[n - 1] == ' ');
    scan.Quote = quotes != 0;
    scan.Tab = tabs != 0;
    return scan;
}

// A vector is mapped and stored at once unless a byte of it is dropped; a byte that goes one at a
// time is stored anyway, and the end moves on unless the byte is dropped.
template <class V>
char* CopyTextRunWith(const char* p, std::size_t n, char* out, char lineBreak, bool collapse)
{
    const char* const end = p + n;
    char last = '\0';
    const auto step = [&](char c) {
        c = c == '\t' ? ' ' : c;
        c = c == '\n' ? lineBreak : c;
        *out = c;
        out += static_cast<int>(!collapse || c != ' ' || last != ' ');
        last = c;
    };
    while (static_cast<std::size_t>(end - p) >= V::Width) {
        const typename V::TVec v = V::Map(V::Load(p), lineBreak);
        const std::uint64_t spaces = V::Eq(v, ' ');
        const std::uint64_t afterSpace = (spaces << 1) | (last == ' ' ? 1U : 0U);
        constexpr std::uint64_t all = ~0ULL >> (64 - V::Width);
        if (collapse && spaces == all) {
            // white space only (indentation): one space stays, unless one came before
            if (last != ' ') {
                *out++ = ' ';
            }
            last = ' ';
        } else if (collapse && (spaces & afterSpace) != 0) {
            for (std::size_t k = 0; k < V::Width; ++k) {
                step(p[k]);
            }
        } else {
            V::Store(out, v);
            out += V::Width;
            last = ((spaces >> (V::Width - 1)) & 1U) != 0 ? ' ' : '\0'; // only a space matters
        }
        p += V::Width;
    }
    // The last bytes as one partial vector unless a space follows a space among them; most text
    // runs (the white space between two tags) are shorter than a vector.
    const auto rest = static_cast<std::size_t>(end - p);
    if (rest > 0) {
        const typename V::TVec v = V::Map(V::LoadPartial(p, rest), lineBreak);
        const std::uint64_t spaces = V::Eq(v, ' ') & (~0ULL >> (64 - rest));
        const std::uint64_t afterSpace = (spaces << 1) | (last == ' ' ? 1U : 0U);
        if (!collapse || (spaces & afterSpace) == 0) {
            V::StorePartial(out, v, rest);
            return out + rest;
        }
        if (spaces == ~0ULL >> (64 - rest)) {
            if (last != ' ') {
                *out++ = ' ';
            }
            return out;
        }
    }
    for (; p < end; ++p) {
        step(*p);
    }
    return out;
}

template <class V> std::size_t FindQuoteWith(const char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + V::Width <= n; i += V::Width) {
        const typename V::TVec v = V::Load(p + i);
        const std::uint64_t m = V::Eq(v, '"') | V::Eq(v, '\'');
        if (m != 0) {
            return i + static_cast<std::size_t>(__builtin_ctzll(m));
        }
    }
    if (i < n) {
        // NUL padding is no quote
        const typename V::TVec v = V::LoadPartial(p + i, n - i);
        const std::uint64_t m = V::Eq(v, '"') | V::Eq(v, '\'');
        if (m != 0) {
            return i + static_cast<std::size_t>(__builtin_ctzll(m));
        }
    }
    return n;
}

template <class V> bool HoldsControlOrApostropheWith(const char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + V::Width <= n; i += V::Width) {
        const typename V::TVec v = V::Load(p + i);
        if ((V::AtMost32(v) | V::Eq(v, '\'')) != 0) {
            return true;
        }
    }
    if (i < n) {
        // the NUL padding is a control byte: only the bytes of the value count
        const typename V::TVec v = V::LoadPartial(p + i, n - i);
        const std::uint64_t wanted = ~0ULL >> (64 - (n - i));
        return ((V::AtMost32(v) | V::Eq(v, '\'')) & wanted) != 0;
    }
    return false;
}

template <class V> constexpr TKernels KernelsOf()
{
    return {ClassifyWith<V>,
            ScanTagWith<V>,
            CopyTextRunWith<V>,
            FindQuoteWith<V>,
            HoldsControlOrApostropheWith<V>};
}
