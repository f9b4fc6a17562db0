#include "engine/Optimize.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Engine.h"
#include "engine/HTMLTools.h"
#include "engine/Lines.h"
#include "engine/Reduce.h"

namespace brv::engine {

namespace {

// Removes every space that directly follows a space.
void CollapseSpacesInPlace(std::string& s)
{
    const auto end =
        std::unique(s.begin(), s.end(), [](char a, char b) { return a == ' ' && b == ' '; });
    s.erase(end, s.end());
}

// Bytes of a style sheet after which white space separates nothing.
bool SeparatesBefore(char c)
{
    switch (c) {
    case ' ':
    case '\n':
    case '{':
    case '}':
    case ';':
    case ',':
    case ':':
    case '>':
        return true;
    default:
        return false;
    }
}

// Bytes of a style sheet before which white space separates nothing (a colon is not one of
// them: "div :first-child" differs from "div:first-child").
bool SeparatesAfter(char c)
{
    return c == '\t' || (c != ':' && SeparatesBefore(c));
}

// White space of a style sheet is dropped where neither side can be a word: at the start, after
// a byte that already separates, or before white space or punctuation that does.
bool StyleSpaceDropped(const std::string& written, std::string_view s, std::size_t i)
{
    if (written.empty() || SeparatesBefore(written.back())) {
        return true;
    }
    return i + 1 < s.size() && SeparatesAfter(s[i + 1]);
}

// Copies a text run to out with every tab, and every line break when lineBreak is a space, made a
// space, and with collapse every space that follows a space dropped; gives the end of what was
// written. Sixteen bytes are mapped and stored at once unless one of them is dropped; a byte
// that goes one at a time is stored anyway, and the end moves on unless the byte is dropped.
char* CopyTextRun(std::string_view s, char* out, char lineBreak, bool collapse)
{
    const char* p = s.data();
    const char* const end = p + s.size();
    char last = '\0';
    const auto step = [&](char c) {
        c = c == '\t' ? ' ' : c;
        c = c == '\n' ? lineBreak : c;
        *out = c;
        out += static_cast<int>(!collapse || c != ' ' || last != ' ');
        last = c;
    };
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i lfBecomes = _mm_set1_epi8(lineBreak);
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i isTab = _mm_cmpeq_epi8(v, tab);
        v = _mm_or_si128(_mm_and_si128(isTab, space), _mm_andnot_si128(isTab, v));
        const __m128i isLf = _mm_cmpeq_epi8(v, lf);
        v = _mm_or_si128(_mm_and_si128(isLf, lfBecomes), _mm_andnot_si128(isLf, v));
        const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)));
        const unsigned afterSpace = (spaces << 1) | (last == ' ' ? 1U : 0U);
        if (collapse && (spaces & afterSpace) != 0) {
            for (int k = 0; k < 16; ++k) {
                step(p[k]);
            }
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            out += 16;
            last = (spaces & 0x8000U) != 0 ? ' ' : '\0'; // only a space matters
        }
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        step(*p);
    }
    return out;
}

} // namespace

char QuoteAfter(std::string_view s, char quote)
{
    for (const char c : s) {
        if (quote == '\0') {
            quote = c == '"' || c == '\'' ? c : '\0';
        } else if (c == quote) {
            quote = '\0';
        }
    }
    return quote;
}

// --- TOptStringStream ---

TOptStringStream::TOptStringStream(std::string initial)
    : FData(std::move(initial))
    , FSize(static_cast<std::int64_t>(FData.size()))
{
    Resize(RoundCapacity(FSize));
}

std::int64_t TOptStringStream::RoundCapacity(std::int64_t n)
{
    if (n <= 0) {
        return 0;
    }
    return ((n - 1) / CapacityStep + 1) * CapacityStep;
}

void TOptStringStream::SetSize(std::int64_t newSize)
{
    FSize = std::max<std::int64_t>(newSize, 0);
    Resize(RoundCapacity(FSize));
    FPosition = std::min(FPosition, FSize);
}

std::int64_t TOptStringStream::Read(char* buffer, std::int64_t count)
{
    const std::int64_t n = std::max<std::int64_t>(std::min(count, FSize - FPosition), 0);
    if (n > 0) {
        std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
    }
    FPosition += n;
    return n;
}

void TOptStringStream::Resize(std::int64_t capacity)
{
    FData.resize(static_cast<std::size_t>(capacity));
}

std::int64_t TOptStringStream::Seek(std::int64_t offset, int origin)
{
    std::int64_t target = FPosition;
    if (origin == SeekFromBeginning) {
        target = offset;
    } else if (origin == SeekFromCurrent) {
        target = FPosition + offset;
    } else if (origin == SeekFromEnd) {
        target = FSize - offset; // a positive offset counts back from the end
    }
    FPosition = std::clamp<std::int64_t>(target, 0, FSize);
    return FPosition;
}

std::string TOptStringStream::ReadChars(std::int64_t count)
{
    std::string result(
        static_cast<std::size_t>(std::max<std::int64_t>(std::min(count, FSize - FPosition), 0)),
        '\0');
    Read(result.data(), static_cast<std::int64_t>(result.size()));
    return result;
}

void TOptStringStream::Reserve(std::int64_t bytes)
{
    FData.reserve(static_cast<std::size_t>(RoundCapacity(bytes)));
}

std::string TOptStringStream::TakeContent()
{
    FData.resize(static_cast<std::size_t>(FSize));
    std::string content = std::move(FData);
    FData = std::string();
    FSize = 0;
    FPosition = 0;
    return content;
}

// --- THTMLOptimizer: driver ---

THTMLOptimizer::THTMLOptimizer() = default;

void THTMLOptimizer::ReadLine(std::string_view& line)
{
    line = Lines[FLineIndex];
    ++FLineIndex;
}

bool THTMLOptimizer::EndOfInput()
{
    return FLineIndex >= Lines.size();
}

void THTMLOptimizer::Parse()
{
    FLineIndex = 0;
    FAfterBlockTag = false;
    FLastChar = '\0';
    FTextEndPos = 0;
    FBuffer.SetSize(0);
    Output.clear();
    // The output is rarely longer than the input: one reservation, no growth on the way.
    std::size_t inputSize = 0;
    for (const std::string_view line : Lines) {
        inputSize += line.size() + 1;
    }
    FBuffer.Reserve(static_cast<std::int64_t>(inputSize));
    FInPre = false;
    FInTextArea = false;
    FInScript = false;
    FInStyle = false;
    FInCfMail = false;
    FEmptyCandidate.clear();
    THTMLParser::Parse();
    if (FInTag) {
        // The input ended inside a tag or comment: keep its characters as they came, so that
        // nothing at the end of the document is lost.
        WriteRaw("<");
        WriteRaw(FTag);
    }
    Output.push_back(FBuffer.TakeContent());
}

// --- THTMLOptimizer: text path ---

void THTMLOptimizer::DoText()
{
    if (!FText.empty()) {
        FEmptyCandidate.clear(); // text, even white space, lies between the two tags
    }
    if (FInStyle) {
        FText = MinifyStyle(FText);
    }
    if (InPreservedBlock()) {
        WriteRaw(FText);
    } else {
        WriteText(FText, false);
    }
    FAfterBlockTag = false;
}

void THTMLOptimizer::WriteText(std::string_view s, bool isTag, bool quotedValues)
{
    std::string_view rest = s;
    if (!isTag) {
        // One pass: tabs, and line breaks when lines merge, become spaces; with
        // RemoveWhitespaces a space that follows a space goes.
        if (FScratch.size() < s.size()) {
            FScratch.resize(s.size());
        }
        char* const begin = FScratch.data();
        char* const out = CopyTextRun(s, begin, MergeLine ? ' ' : '\n', RemoveWhitespaces);
        rest = std::string_view(begin, static_cast<std::size_t>(out - begin));
    } else if (s.find('\t') != std::string_view::npos) {
        FScratch.assign(s);
        std::replace(FScratch.begin(), FScratch.end(), '\t', ' ');
        rest = FScratch;
    }
    if (FAfterBlockTag && RemoveWhitespaces) {
        // Next to a block tag no space is significant: not at the start of this piece, not at
        // the end of the last text run, and not at the end of the output.
        if (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        TrimSpacesBeforeBlockTag();
    }
    if (rest.empty()) {
        return;
    }
    if (!isTag && RemoveWhitespaces && FLastChar == ' ' && rest.front() == ' ') {
        rest.remove_prefix(1); // one space already separates the words around inline tags
        if (rest.empty()) {
            return;
        }
    }
    if (!isTag) {
        FLastChar = rest.back();
    }
    if (!isTag && MergeLine) {
        WritePiece(rest); // the line breaks of a text run are spaces by now
        rest = {};
    }
    // A line break inside a quoted value is part of the value, and so is the indentation after
    // it (a tooltip or a form field's text shows it).
    char quote = '\0';
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::size_t len = lf == std::string_view::npos ? rest.size() : lf + 1;
        const std::string_view piece = rest.substr(0, len);
        if (quote != '\0') {
            WriteRaw(piece);
        } else {
            WritePiece(piece);
        }
        if (quotedValues) {
            quote = QuoteAfter(piece, quote);
        }
        rest.remove_prefix(len);
    }
    if (!isTag) {
        FTextEndPos = FBuffer.Size();
    }
}

// Drops the space that ended the last text run written and the spaces at the end of the output.
void THTMLOptimizer::TrimSpacesBeforeBlockTag()
{
    DropSpaceAfterLastText();
    while (FBuffer.Size() > 0 &&
           FBuffer.DataString()[static_cast<std::size_t>(FBuffer.Size() - 1)] == ' ') {
        FBuffer.SetSize(FBuffer.Size() - 1);
    }
}

// Deletes the space that ended the last text run written, wherever it now stands.
void THTMLOptimizer::DropSpaceAfterLastText()
{
    const std::int64_t size = FBuffer.Size();
    if (size == 0 || FTextEndPos <= 0 || FTextEndPos > size ||
        FBuffer.DataString()[static_cast<std::size_t>(FTextEndPos - 1)] != ' ') {
        return;
    }
    FBuffer.Seek(FTextEndPos, SeekFromBeginning);
    FTail.resize(static_cast<std::size_t>(size - FTextEndPos));
    FBuffer.Read(FTail.data(), size - FTextEndPos);
    FBuffer.SetSize(size - 1);
    FBuffer.Seek(FTextEndPos - 1, SeekFromBeginning);
    FBuffer.WriteChars(FTail);
    FTextEndPos = 0;
}

void THTMLOptimizer::WritePiece(std::string_view piece)
{
    if (piece.empty()) {
        return;
    }
    const std::int64_t size = FBuffer.Size();
    if (RemoveWhitespaces && size > 0 &&
        FBuffer.DataString()[static_cast<std::size_t>(size - 1)] == '\n') {
        // After a line break, indentation and blank lines carry nothing.
        while (!piece.empty() && IsControlOrSpace(piece.front())) {
            piece.remove_prefix(1);
        }
    }
    FBuffer.WriteChars(piece);
}

std::string THTMLOptimizer::CollapseSpaces(std::string_view s)
{
    std::string result(s);
    CollapseSpacesInPlace(result);
    return result;
}

std::string THTMLOptimizer::MinifyStyle(std::string_view s) const
{
    std::string result;
    result.reserve(s.size());
    char quote = '\0'; // the quote that opened the current string; NUL outside strings
    bool inComment = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == ' ' || c == '\n' || c == '\t') {
            if (c == '\n' && MergeLine && !inComment) {
                c = ' ';
            }
            if (quote != '\0') {
                result += c;
            } else if (inComment) {
                // white space inside a comment goes with it
            } else if (RemoveWhitespaces) {
                if (!StyleSpaceDropped(result, s, i)) {
                    result += c == '\t' ? ' ' : c;
                }
            } else {
                result += c;
            }
        } else if (c == '"' || c == '\'') {
            if (!inComment) {
                if (quote == '\0') {
                    quote = c;
                } else if (quote == c) {
                    quote = '\0';
                }
                result += c;
            }
        } else if (c == '/') {
            if (quote != '\0') {
                result += c;
            } else if (inComment && i > 0 && s[i - 1] == '*') {
                inComment = false;
            } else if (!inComment && i + 1 < s.size() && s[i + 1] == '*') {
                if (s.find("*/", i + 2) == std::string_view::npos) {
                    // An opener that is never closed here (such as the CDATA idiom that
                    // hides a style sheet from old parsers) is no comment of ours: keep it.
                    result.append(s.substr(i));
                    break;
                }
                inComment = true;
            } else if (!inComment) {
                result += c;
            }
        } else if (!inComment) {
            result += c;
        }
    }
    return result;
}

bool THTMLOptimizer::IsStyleWordChar(std::string_view s, std::size_t i)
{
    if (i < 1 || i > s.size()) {
        return false;
    }
    const char c = s[i - 1];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '#' ||
           c == '%' || c == '.' || c == '@';
}

std::string Optimize(std::string_view page, const TSwitches& switches)
{
    const std::vector<std::string_view> lines = SplitLines(page);
    THTMLOptimizer optimizer;
    optimizer.RemoveWhitespaces = switches.RemoveWhitespaces;
    optimizer.MergeLine = switches.MergeLine;
    optimizer.RemoveQuotes = switches.RemoveQuotes;
    optimizer.UseShortTags = switches.UseShortTags;
    optimizer.RemoveComments = switches.RemoveComments;
    optimizer.RemoveMetas = switches.RemoveMetas;
    optimizer.RemoveDocType = switches.RemoveDocType;
    optimizer.Metas = switches.Metas;
    optimizer.Lines = lines;
    optimizer.Parse();
    if (AnyExtraReduction(switches)) {
        return ApplyExtraReductions(optimizer.Output.front(), switches);
    }
    return std::move(optimizer.Output.front());
}

} // namespace brv::engine
