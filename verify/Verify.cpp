#include "verify/Verify.h"

#include <algorithm>
#include <gumbo.h>
#include <optional>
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
        return "</" + token.Name + '>' + token.Value;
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
    const bool spaceAfterBox = before != nullptr && after != nullptr &&
                               before->Kind == TTokenKind::Close &&
                               after->Kind == TTokenKind::Close && before->Name == after->Name;
    if (either(TTokenKind::Text) || spaceAfterBox) {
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

// A parsed document as the comparison takes it; the parser's tree is gone by then.
struct TFlatDocument
{
    TMode Mode = TMode::NoQuirks;
    std::vector<TToken> Tokens;
};

// The index of the Open token of the element that a token is or belongs to.
std::uint32_t ElementOf(const std::vector<TToken>& tokens, std::size_t index)
{
    return tokens[index].Kind == TTokenKind::Open ? static_cast<std::uint32_t>(index)
                                                  : tokens[index].Element;
}

// The difference between the tokens at index of the two sides; a side may have ended there.
TDifference
Describe(const std::vector<TToken>& left, const std::vector<TToken>& right, std::size_t index)
{
    const TToken* before = index < left.size() ? &left[index] : nullptr;
    const TToken* after = index < right.size() ? &right[index] : nullptr;
    TDifference difference;
    difference.Kind = KindOf(before, after);
    difference.Path = before != nullptr ? ElementPath(left, ElementOf(left, index))
                                        : ElementPath(right, ElementOf(right, index));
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

namespace {

TFlatDocument FlattenDocument(const TDocument& document, const TSwitches& switches)
{
    return {document.Mode(), Flatten(static_cast<const GumboNode*>(document.Root()), switches)};
}

TCheckResult CompareFlat(const TFlatDocument& before, const TFlatDocument& after)
{
    TCheckResult result;
    result.ModeBefore = before.Mode;
    result.ModeAfter = after.Mode;
    if (result.ModeBefore != result.ModeAfter) {
        result.Difference = {TDifferenceKind::Mode,
                             "html",
                             std::string(ModeName(result.ModeBefore)),
                             std::string(ModeName(result.ModeAfter))};
        return result;
    }
    const std::vector<TToken>& left = before.Tokens;
    const std::vector<TToken>& right = after.Tokens;
    const auto mismatch = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
    if (mismatch.first != left.end() || mismatch.second != right.end()) {
        result.Difference =
            Describe(left, right, static_cast<std::size_t>(mismatch.first - left.begin()));
    }
    return result;
}

// A page the check does not take on, and why; none for a page it takes.
std::optional<TDifference> Unchecked(std::string_view before, std::string_view after)
{
    if (before.size() > MaxCheckedBytes || after.size() > MaxCheckedBytes) {
        return TDifference{TDifferenceKind::Size,
                           "html",
                           std::to_string(before.size()),
                           std::to_string(after.size())};
    }
    const TNesting beforeNesting = MeasureNesting(before);
    const TNesting afterNesting = MeasureNesting(after);
    if (beforeNesting.Cost > MaxNestingCost || afterNesting.Cost > MaxNestingCost) {
        return TDifference{TDifferenceKind::Nesting,
                           "html",
                           std::to_string(beforeNesting.Depth),
                           std::to_string(afterNesting.Depth)};
    }
    return std::nullopt;
}

} // namespace

TCheckResult
CompareDocuments(const TDocument& before, const TDocument& after, const TSwitches& switches)
{
    return CompareFlat(FlattenDocument(before, switches), FlattenDocument(after, switches));
}

TCheckResult CheckPage(std::string_view before, std::string_view after, const TSwitches& switches)
{
    TCheckResult result;
    const std::string encoding = PageEncoding(before);
    const std::string afterEncoding = PageEncoding(after);
    if (encoding != afterEncoding) {
        result.Difference = {TDifferenceKind::Encoding, "html", encoding, afterEncoding};
        return result;
    }
    if (std::optional<TDifference> unchecked = Unchecked(before, after)) {
        result.Difference = std::move(*unchecked);
        return result;
    }
    // One parser's tree at a time: each is many times the size of its page.
    const TFlatDocument left = FlattenDocument(TDocument(ToUtf8(before, encoding)), switches);
    const TFlatDocument right = FlattenDocument(TDocument(ToUtf8(after, encoding)), switches);
    return CompareFlat(left, right);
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
