#include "engine/Optimize.h"

#include <algorithm>

#include "engine/HTMLTools.h"
#include "engine/Reduce.h"

namespace brv::engine {

namespace {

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

char QuoteAfter(std::string_view s, char quote)
{
    for (const char c : s) {
        if (quote == '\0') {
            quote = text::IsQuote(c) ? c : '\0';
        } else if (c == quote) {
            quote = '\0';
        }
    }
    return quote;
}

// --- the entry point ---

bool VectorPathAvailable(TVectorPath path)
{
    switch (path) {
    case TVectorPath::Plain:
        return true;
#if defined(__x86_64__)
    case TVectorPath::Sse2:
        return true;
    case TVectorPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case TVectorPath::Avx512:
        return __builtin_cpu_supports("avx512bw");
#endif
    default:
        return false;
    }
}

TVectorPath BestVectorPath()
{
    // asked once: the answer never changes while the program runs
    static const TVectorPath best = [] {
        for (const TVectorPath path : {TVectorPath::Avx512, TVectorPath::Avx2, TVectorPath::Sse2}) {
            if (VectorPathAvailable(path)) {
                return path;
            }
        }
        return TVectorPath::Plain;
    }();
    return best;
}

const TKernels& KernelsFor(TVectorPath path)
{
    switch (path) {
#if defined(__x86_64__)
    case TVectorPath::Sse2:
        return Sse2Kernels;
    case TVectorPath::Avx2:
        return Avx2Kernels;
    case TVectorPath::Avx512:
        return Avx512Kernels;
#endif
    default:
        return PlainKernels;
    }
}

std::string Optimize(std::string_view page, const TSwitches& switches)
{
    return Optimize(page, switches, BestVectorPath());
}

std::string Optimize(std::string_view page, const TSwitches& switches, TVectorPath path)
{
    std::string storage;
    const std::string_view text = NormalizeBreaks(page, storage);
    std::string output;
    {
        // gone before the next pass: its scratch text is as long as the page's longest text run
        THTMLOptimizer optimizer(switches, KernelsFor(path));
        output = optimizer.Run(text);
    }
    if (AnyExtraReduction(switches)) {
        return ApplyExtraReductions(output, switches);
    }
    return output;
}

// --- THTMLOptimizer: driver ---

THTMLOptimizer::THTMLOptimizer(const TSwitches& switches, const TKernels& kernels)
    : THTMLParser(kernels)
    , FSwitches(switches)
{}

std::string THTMLOptimizer::Run(std::string_view text)
{
    FAfterBlockTag = false;
    FLastChar = '\0';
    FTextEndPos = 0;
    FInPre = false;
    FInTextArea = false;
    FInScript = false;
    FInStyle = false;
    FInCfMail = false;
    FEmptyCandidate = {};
    FOut.clear();
    // The output is rarely longer than the input: one reservation, no growth on the way.
    FOut.reserve(text.size());
    Parse(text);
    if (FInTag) {
        // The input ended inside a tag or comment: keep its characters as they came, so that
        // nothing at the end of the document is lost.
        WriteRaw("<");
        WriteRaw(FTag);
    }
    return std::move(FOut);
}

// --- THTMLOptimizer: text path ---

void THTMLOptimizer::DoText()
{
    if (!FText.empty()) {
        FEmptyCandidate = {}; // text, even white space, lies between the two tags
    }
    if (FInStyle) {
        FScratch = MinifyStyle(FText, FSwitches.RemoveWhitespaces, FSwitches.MergeLine);
        WriteRaw(FScratch);
    } else if (InPreservedBlock()) {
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
        char* const out = FKernels.CopyTextRun(s.data(),
                                               s.size(),
                                               begin,
                                               FSwitches.MergeLine ? ' ' : '\n',
                                               FSwitches.RemoveWhitespaces);
        rest = std::string_view(begin, static_cast<std::size_t>(out - begin));
    } else if (s.find('\t') != std::string_view::npos) {
        FScratch.assign(s);
        std::replace(FScratch.begin(), FScratch.end(), '\t', ' ');
        rest = FScratch;
    }
    if (FAfterBlockTag && FSwitches.RemoveWhitespaces) {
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
    if (!isTag && FSwitches.RemoveWhitespaces && FLastChar == ' ' && rest.front() == ' ') {
        rest.remove_prefix(1); // one space already separates the words around inline tags
        if (rest.empty()) {
            return;
        }
    }
    if (!isTag) {
        FLastChar = rest.back();
    }
    if (!FSwitches.RemoveWhitespaces) {
        WriteRaw(rest); // nothing is cut after line breaks
    } else if (!isTag && FSwitches.MergeLine) {
        WritePiece(rest); // the line breaks of a text run are spaces by now
    } else {
        // A line break inside a quoted value is part of the value, and so is the indentation
        // after it (a tooltip or a form field's text shows it).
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
    }
    if (!isTag) {
        FTextEndPos = static_cast<std::int64_t>(FOut.size());
    }
}

// Drops the space that ended the last text run written and the spaces at the end of the output.
void THTMLOptimizer::TrimSpacesBeforeBlockTag()
{
    DropSpaceAfterLastText();
    while (!FOut.empty() && FOut.back() == ' ') {
        FOut.pop_back();
    }
}

// Deletes the space that ended the last text run written, wherever it now stands.
void THTMLOptimizer::DropSpaceAfterLastText()
{
    const auto size = static_cast<std::int64_t>(FOut.size());
    if (size == 0 || FTextEndPos <= 0 || FTextEndPos > size ||
        FOut[static_cast<std::size_t>(FTextEndPos - 1)] != ' ') {
        return;
    }
    FOut.erase(static_cast<std::size_t>(FTextEndPos - 1), 1);
    FTextEndPos = 0;
}

void THTMLOptimizer::WritePiece(std::string_view piece)
{
    if (!piece.empty() && !FOut.empty() && FOut.back() == '\n') {
        // After a line break, indentation and blank lines carry nothing.
        while (!piece.empty() && text::IsControlOrSpace(piece.front())) {
            piece.remove_prefix(1);
        }
    }
    FOut.append(piece);
}

std::string MinifyStyle(std::string_view s, bool removeWhitespaces, bool mergeLine)
{
    std::string result;
    result.reserve(s.size());
    char quote = '\0'; // the quote that opened the current string; NUL outside strings
    bool inComment = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == ' ' || c == '\n' || c == '\t') {
            if (c == '\n' && mergeLine && !inComment) {
                c = ' ';
            }
            if (quote != '\0') {
                result += c;
            } else if (inComment) {
                // white space inside a comment goes with it
            } else if (removeWhitespaces) {
                if (!StyleSpaceDropped(result, s, i)) {
                    result += c == '\t' ? ' ' : c;
                }
            } else {
                result += c;
            }
        } else if (text::IsQuote(c)) {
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

} // namespace brv::engine
