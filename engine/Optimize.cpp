#include "engine/Optimize.h"

#include <algorithm>
#include <cstring>

#include "engine/HTMLTools.h"

namespace brv::engine {

namespace {

constexpr std::int64_t CapacityStep = 30000;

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

} // namespace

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

void TOptStringStream::Resize(std::int64_t capacity)
{
    FData.resize(static_cast<std::size_t>(capacity));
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

std::int64_t TOptStringStream::Write(const char* buffer, std::int64_t count)
{
    if (count < 0) {
        return 0;
    }
    const std::int64_t end = FPosition + count;
    const std::int64_t capacity = RoundCapacity(end);
    if (capacity != static_cast<std::int64_t>(FData.size())) {
        Resize(capacity);
    }
    FSize = end;
    if (count > 0) {
        std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
    }
    FPosition = end;
    return count;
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

void TOptStringStream::WriteChars(std::string_view s)
{
    Write(s.data(), static_cast<std::int64_t>(s.size()));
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
    FInPre = false;
    FInTextArea = false;
    FInScript = false;
    FInStyle = false;
    FInCfMail = false;
    THTMLParser::Parse();
    if (FInTag) {
        // The input ended inside a tag or comment: keep its characters as they came, so that
        // nothing at the end of the document is lost.
        WriteRaw("<");
        WriteRaw(FTag);
    }
    Output.emplace_back(FBuffer.DataString().data(), static_cast<std::size_t>(FBuffer.Size()));
    FBuffer.SetSize(0);
}

// --- THTMLOptimizer: text path ---

void THTMLOptimizer::DoText()
{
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

void THTMLOptimizer::WriteRaw(std::string_view s)
{
    FBuffer.WriteChars(s);
}

void THTMLOptimizer::WriteText(std::string_view s, bool isTag)
{
    std::string& text = FScratch;
    text.assign(s);
    for (char& c : text) {
        if (c == '\t' || (c == '\n' && MergeLine && !isTag)) {
            c = ' ';
        }
    }
    if (RemoveWhitespaces && !isTag) {
        CollapseSpacesInPlace(text);
    }
    std::string_view rest = text;
    if (FAfterBlockTag && RemoveWhitespaces) {
        // Next to a block tag no space is significant: not at the start of this piece, not at
        // the end of the last text run, and not at the end of the output.
        if (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        DropSpaceAfterLastText();
        while (FBuffer.Size() > 0 &&
               FBuffer.DataString()[static_cast<std::size_t>(FBuffer.Size() - 1)] == ' ') {
            FBuffer.SetSize(FBuffer.Size() - 1);
        }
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
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::size_t len = lf == std::string_view::npos ? rest.size() : lf + 1;
        WritePiece(rest.substr(0, len));
        rest.remove_prefix(len);
    }
    if (!isTag) {
        FTextEndPos = FBuffer.Size();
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
    const std::string tail = FBuffer.ReadChars(size - FTextEndPos);
    FBuffer.SetSize(size - 1);
    FBuffer.Seek(FTextEndPos - 1, SeekFromBeginning);
    FBuffer.WriteChars(tail);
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

} // namespace brv::engine
