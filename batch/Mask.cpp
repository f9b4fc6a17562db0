// File masks. A mask is compared with the whole name, character by character, where a character
// is one UTF-8 sequence (or one byte that is not part of a valid sequence), so that '?' and a
// set stand for one visible character of a UTF-8 name.

#include <cstdint>
#include <vector>

#include "batch/Run.h"
#include "text/Ascii.h"

namespace brv::batch {

namespace {

// Bytes outside a valid sequence become values above the Unicode range, so that they only
// ever match themselves.
constexpr std::uint32_t StrayByte = 0x110000;

std::vector<std::uint32_t> Characters(std::string_view text)
{
    std::vector<std::uint32_t> result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t value = lead;
        if (lead >= 0xC2 && lead <= 0xF4) {
            length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            value = lead & (lead < 0xE0 ? 0x1Fu : lead < 0xF0 ? 0x0Fu : 0x07u);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
                if ((next & 0xC0) != 0x80) {
                    length = 1;
                    break;
                }
                value = (value << 6) | (next & 0x3Fu);
            }
            if (length == 1) {
                value = StrayByte + lead;
            }
        } else if (lead >= 0x80) {
            value = StrayByte + lead;
        } else if (lead >= 'a' && lead <= 'z') {
            value = lead - 'a' + 'A';
        }
        result.push_back(value);
        i += length;
    }
    return result;
}

// Where the set that opens at mask[open] ends (the index of its ']'), or 0 when it never ends.
std::size_t SetEnd(const std::vector<std::uint32_t>& mask, std::size_t open)
{
    std::size_t i = open + 1;
    if (i < mask.size() && mask[i] == '!') {
        ++i;
    }
    for (; i < mask.size(); ++i) {
        if (mask[i] == ']') {
            return i;
        }
    }
    return 0;
}

bool InSet(const std::vector<std::uint32_t>& mask,
           std::size_t open,
           std::size_t close,
           std::uint32_t c)
{
    std::size_t i = open + 1;
    const bool negate = i < close && mask[i] == '!';
    if (negate) {
        ++i;
    }
    bool found = false;
    while (i < close) {
        if (i + 2 < close && mask[i + 1] == '-') {
            found = found || (mask[i] <= c && c <= mask[i + 2]);
            i += 3;
        } else {
            found = found || mask[i] == c;
            ++i;
        }
    }
    return found != negate;
}

} // namespace

bool MatchesMask(std::string_view name, std::string_view mask)
{
    if (mask.empty()) {
        return false;
    }
    const std::vector<std::uint32_t> n = Characters(name);
    const std::vector<std::uint32_t> m = Characters(mask);
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t ni = 0;
    std::size_t mi = 0;
    std::size_t starMask = None; // the last '*' seen, and where its run of the name ends now
    std::size_t starName = 0;
    while (ni < n.size()) {
        if (mi < m.size() && m[mi] == '*') {
            starMask = mi++;
            starName = ni;
            continue;
        }
        if (mi < m.size()) {
            if (m[mi] == '[') {
                const std::size_t close = SetEnd(m, mi);
                if (close == 0) {
                    return false; // an invalid mask matches nothing; the run's checks report it
                }
                if (InSet(m, mi, close, n[ni])) {
                    mi = close + 1;
                    ++ni;
                    continue;
                }
            } else if (m[mi] == '?' || m[mi] == n[ni]) {
                ++mi;
                ++ni;
                continue;
            }
        }
        if (starMask == None) {
            return false;
        }
        mi = starMask + 1; // let the last '*' take one more character and try again
        ni = ++starName;
    }
    while (mi < m.size() && m[mi] == '*') {
        ++mi;
    }
    return mi == m.size();
}

bool MatchesMaskList(std::string_view name, std::string_view maskList)
{
    return text::AnyListItem(maskList, [name](std::string_view mask) {
        return MatchesMask(name, text::TrimControls(mask));
    });
}

bool IsValidMaskList(std::string_view maskList)
{
    // the list is cut at ';' before any mask is read, so a set cannot reach past one
    const auto unclosedSet = [](std::string_view mask) {
        const std::vector<std::uint32_t> m = Characters(mask);
        for (std::size_t i = 0; i < m.size(); ++i) {
            if (m[i] == '[') {
                const std::size_t close = SetEnd(m, i);
                if (close == 0) {
                    return true;
                }
                i = close;
            }
        }
        return false;
    };
    return !text::AnyListItem(maskList, unclosedSet);
}

} // namespace brv::batch
