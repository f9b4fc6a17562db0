#include "engine/HTMLParse.h"

#include <cstdint>
#include <cstring>

#include "engine/Engine.h"
#include "text/Ascii.h"

namespace brv::engine {

namespace {

// A '<' opens a tag only when the next byte is one of these.
bool OpensTag(char c)
{
    return c == '!' || c == '/' || text::IsAsciiLetter(c);
}

// Finds the '<' and '>' of a text from masks of 64 bytes at a time, always moving forward, so
// that each byte is classified once however short the pieces between the marks are.
class TMarks
{
public:
    TMarks(std::string_view text, const TKernels& kernels)
        : FText(text)
        , FKernels(kernels)
    {}

    /// The position of the first '<' (or with greaterThan '>') at or after pos; npos when none.
    std::size_t Next(std::size_t pos, bool greaterThan)
    {
        while (pos < FText.size()) {
            const std::size_t block = pos / 64;
            if (block != FBlock) {
                Load(block);
            }
            const std::uint64_t marks = (greaterThan ? FGreaterThan : FLessThan) >> (pos % 64);
            if (marks != 0) {
                return pos + static_cast<std::size_t>(__builtin_ctzll(marks));
            }
            pos = (block + 1) * 64;
        }
        return std::string_view::npos;
    }

private:
    void Load(std::size_t block)
    {
        FBlock = block;
        const std::size_t start = block * 64;
        if (FText.size() - start >= 64) {
            FKernels.Classify(FText.data() + start, FLessThan, FGreaterThan);
        } else {
            // the last bytes, padded with NUL bytes, which are no marks
            char padded[64] = {};
            std::memcpy(padded, FText.data() + start, FText.size() - start);
            FKernels.Classify(padded, FLessThan, FGreaterThan);
        }
    }

    std::string_view FText;
    const TKernels& FKernels;
    std::size_t FBlock = std::string_view::npos;
    std::uint64_t FLessThan = 0;
    std::uint64_t FGreaterThan = 0;
};

// The end of the tag whose text starts at start: the position of its '>', or npos when the text
// ends first. A '>' among the first three bytes ends any tag; after "!--" only a '>' right after
// "--" ends it, since a comment may hold '>'.
std::size_t TagEnd(std::string_view text, std::size_t start, TMarks& marks)
{
    for (std::size_t k = start; k < start + 3; ++k) {
        if (k >= text.size()) {
            return std::string_view::npos;
        }
        if (text[k] == '>') {
            return k;
        }
    }
    const bool comment = text.substr(start, 3) == "!--";
    std::size_t pos = start + 3;
    while (true) {
        const std::size_t gt = marks.Next(pos, true);
        if (gt == std::string_view::npos || !comment ||
            (text[gt - 2] == '-' && text[gt - 1] == '-')) {
            return gt;
        }
        pos = gt + 1;
    }
}

} // namespace

std::string_view NormalizeBreaks(std::string_view text, std::string& storage)
{
    if (text.find('\r') == std::string_view::npos && (text.empty() || text.back() == '\n')) {
        return text;
    }
    storage.clear();
    storage.reserve(text.size() + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t cr = text.find('\r', pos);
        if (cr == std::string_view::npos) {
            storage.append(text.substr(pos));
            break;
        }
        storage.append(text.substr(pos, cr - pos));
        storage += '\n';
        pos = cr + 1;
        if (pos < text.size() && text[pos] == '\n') {
            ++pos; // CR LF is one break
        }
    }
    if (!storage.empty() && storage.back() != '\n') {
        storage += '\n';
    }
    return storage;
}

void NormalizeBreaks(std::string& page)
{
    // A break never grows, so the page is rewritten from front to back in its own storage.
    std::size_t out = 0;
    std::size_t pos = 0;
    while (pos < page.size()) {
        const std::size_t cr = page.find('\r', pos);
        const std::size_t end = cr == std::string::npos ? page.size() : cr;
        if (out != pos) {
            std::memmove(page.data() + out, page.data() + pos, end - pos);
        }
        out += end - pos;
        if (cr == std::string::npos) {
            break;
        }
        page[out++] = '\n';
        pos = cr + 1;
        if (pos < page.size() && page[pos] == '\n') {
            ++pos; // CR LF is one break
        }
    }
    page.resize(out);
    if (!page.empty() && page.back() != '\n') {
        page += '\n';
    }
}

THTMLParser::THTMLParser(const TKernels& kernels)
    : FKernels(kernels)
{}

void THTMLParser::Parse(std::string_view text)
{
    FInTag = false;
    FTag = {};
    FText = {};
    TMarks marks(text, FKernels);
    std::size_t textStart = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t lt = marks.Next(pos, false);
        if (lt == std::string_view::npos) {
            break;
        }
        pos = lt + 1;
        if (pos >= text.size() || !OpensTag(text[pos])) {
            continue; // a lone '<' is text
        }
        FText = text.substr(textStart, lt - textStart);
        DoText();
        FInTag = true;
        const std::size_t end = TagEnd(text, pos, marks);
        if (end == std::string_view::npos) {
            FTag = text.substr(pos); // the page ended inside the tag
            return;
        }
        FTag = text.substr(pos, end - pos);
        DoTag();
        FInTag = false;
        pos = end + 1;
        textStart = pos;
    }
    FText = text.substr(textStart);
    DoText();
}

} // namespace brv::engine
