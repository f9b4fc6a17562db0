#include "verify/Verify.h"

#include <algorithm>
#include <gumbo.h>
#include <vector>

#include "verify/Encoding.h"
#include "verify/Flatten.h"
#include "verify/Nesting.h"

namespace brv::verify {

namespace {

// How much of a differing text the report shows on each side of the first differing byte.
constexpr std::size_t ContextBytes = 40;

GumboOptions ParseOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the check needs the tree only; a list of errors costs memory
    return options;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The part of s around byte at, moved off the middle of UTF-8 characters, with "..." where cut.
std::string Excerpt(std::string_view s, std::size_t at)
{
    std::size_t begin = at > ContextBytes ? at - ContextBytes : 0;
    std::size_t end = std::min(s.size(), at + ContextBytes);
    while (begin > 0 && IsContinuationByte(s[begin])) {
        --begin;
    }
    while (end < s.size() && IsContinuationByte(s[end])) {
        ++end;
    }
    std::string result = begin > 0 ? "..." : "";
    // The excerpt goes on one line of a report: breaks and tabs are written as escapes.
    for (const char c : s.substr(begin, end - begin)) {
        if (c == '\n') {
            result += "\\n";
        } else if (c == '\t') {
            result += "\\t";
        } else if (c == '\r') {
            result += "\\r";
        } else {
            result += static_cast<unsigned char>(c) < ' ' ? '?' : c;
        }
    }
    result += end < s.size() ? "..." : "";
    return result;
}

// The token as markup, for the report; a text as it is.
std::string TokenText(const TToken& token)
{
    switch (token.Kind) {
    case TTokenKind::Open:
        return '<' + token.Name + token.Value + '>';
    case TTokenKind::Close:
        return "</" + token.Name + '>';
    case TTokenKind::Comment:
        return "<!--" + token.Value + "-->";
    case TTokenKind::Text:
        break;
    }
    return token.Value;
}

TDifferenceKind KindOf(const TToken* before, const TToken* after)
{
    const auto either = [&](TTokenKind kind) {
        return (before != nullptr && before->Kind == kind) ||
               (after != nullptr && after->Kind == kind);
    };
    if (either(TTokenKind::Text)) {
        return TDifferenceKind::Text;
    }
    if (either(TTokenKind::Comment)) {
        return TDifferenceKind::Comment;
    }
    if (before != nullptr && after != nullptr && before->Kind == TTokenKind::Open &&
        after->Kind == TTokenKind::Open && before->Name == after->Name) {
        return TDifferenceKind::Attribute;
    }
    return TDifferenceKind::Element;
}

// The difference between two tokens, either of which may be missing (the end of its side).
TDifference Describe(const TToken* before, const TToken* after)
{
    TDifference difference;
    difference.Kind = KindOf(before, after);
    const TToken* placed = before != nullptr ? before : after;
    difference.Path = NodePath(placed->Node);
    const std::string beforeText = before != nullptr ? TokenText(*before) : std::string();
    const std::string afterText = after != nullptr ? TokenText(*after) : std::string();
    const auto mismatch =
        std::mismatch(beforeText.begin(), beforeText.end(), afterText.begin(), afterText.end());
    const auto at = static_cast<std::size_t>(mismatch.first - beforeText.begin());
    difference.Before = Excerpt(beforeText, at);
    difference.After = Excerpt(afterText, at);
    return difference;
}

TMode ModeOf(GumboQuirksModeEnum mode)
{
    switch (mode) {
    case GUMBO_DOCTYPE_QUIRKS:
        return TMode::Quirks;
    case GUMBO_DOCTYPE_LIMITED_QUIRKS:
        return TMode::LimitedQuirks;
    case GUMBO_DOCTYPE_NO_QUIRKS:
        break;
    }
    return TMode::NoQuirks;
}

} // namespace

struct TDocument::TImpl
{
    std::string Text; // the parser's tree points into it
    GumboOutput* Output = nullptr;

    ~TImpl()
    {
        const GumboOptions options = ParseOptions();
        gumbo_destroy_output(&options, Output);
    }
};

TDocument::TDocument(std::string_view utf8)
    : FImpl(std::make_unique<TImpl>())
{
    FImpl->Text.assign(utf8);
    const GumboOptions options = ParseOptions();
    FImpl->Output = gumbo_parse_with_options(&options, FImpl->Text.data(), FImpl->Text.size());
}

TDocument::~TDocument() = default;
TDocument::TDocument(TDocument&&) noexcept = default;
TDocument& TDocument::operator=(TDocument&&) noexcept = default;

TMode TDocument::Mode() const
{
    return ModeOf(FImpl->Output->document->v.document.doc_type_quirks_mode);
}

const void* TDocument::Root() const
{
    return FImpl->Output->document;
}

TCheckResult
CompareDocuments(const TDocument& before, const TDocument& after, const TSwitches& switches)
{
    TCheckResult result;
    result.ModeBefore = before.Mode();
    result.ModeAfter = after.Mode();
    if (result.ModeBefore != result.ModeAfter) {
        result.Difference = {TDifferenceKind::Mode,
                             "html",
                             std::string(ModeName(result.ModeBefore)),
                             std::string(ModeName(result.ModeAfter))};
        return result;
    }
    const std::vector<TToken> left =
        Flatten(static_cast<const GumboNode*>(before.Root()), switches);
    const std::vector<TToken> right =
        Flatten(static_cast<const GumboNode*>(after.Root()), switches);
    const auto mismatch = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
    if (mismatch.first != left.end() || mismatch.second != right.end()) {
        result.Difference = Describe(mismatch.first != left.end() ? &*mismatch.first : nullptr,
                                     mismatch.second != right.end() ? &*mismatch.second : nullptr);
    }
    return result;
}

TCheckResult CheckPage(std::string_view before, std::string_view after, const TSwitches& switches)
{
    const std::string encoding = PageEncoding(before);
    const std::string afterEncoding = PageEncoding(after);
    if (encoding != afterEncoding) {
        TCheckResult result;
        result.Difference = {TDifferenceKind::Encoding, "html", encoding, afterEncoding};
        return result;
    }
    const TNesting beforeNesting = MeasureNesting(before);
    const TNesting afterNesting = MeasureNesting(after);
    if (beforeNesting.Cost > MaxNestingCost || afterNesting.Cost > MaxNestingCost) {
        TCheckResult result;
        result.Difference = {TDifferenceKind::Nesting,
                             "html",
                             std::to_string(beforeNesting.Depth),
                             std::to_string(afterNesting.Depth)};
        return result;
    }
    const TDocument left(ToUtf8(before, encoding));
    const TDocument right(ToUtf8(after, encoding));
    return CompareDocuments(left, right, switches);
}

std::string_view ModeName(TMode mode)
{
    switch (mode) {
    case TMode::LimitedQuirks:
        return "almost standards";
    case TMode::Quirks:
        return "quirks";
    case TMode::NoQuirks:
        break;
    }
    return "standards";
}

} // namespace brv::verify
