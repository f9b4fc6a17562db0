#include "compare/PageDiff.h"

#include <algorithm>
#include <dtl/dtl.hpp>
#include <string>
#include <unordered_map>

#include "text/Ascii.h"

namespace brv::compare {

namespace {

// A '<' is text unless a tag name, '/' and a name, '!' or '?' follows it.
bool OpensMarkup(std::string_view page, std::size_t pos)
{
    if (pos + 1 >= page.size()) {
        return false;
    }
    const char next = page[pos + 1];
    if (text::IsAsciiLetter(next) || next == '!' || next == '?') {
        return true;
    }
    return next == '/' && pos + 2 < page.size() && text::IsAsciiLetter(page[pos + 2]);
}

std::size_t EndAfter(std::string_view page, std::size_t found, std::size_t length)
{
    return found == std::string_view::npos ? page.size() : found + length;
}

// One past the '>' of the tag that opens at pos. A quoted attribute value may hold '>'; a quote
// that never closes hides nothing, and the tag ends at its first '>'.
std::size_t TagEnd(std::string_view page, std::size_t pos)
{
    std::size_t i = pos + 1;
    while (i < page.size()) {
        if (page[i] == '>') {
            return i + 1;
        }
        if (page[i] != '=') {
            ++i;
            continue;
        }
        std::size_t value = i + 1;
        while (value < page.size() && text::IsHtmlSpace(page[value])) {
            ++value;
        }
        if (value < page.size() && text::IsQuote(page[value])) {
            const std::size_t close = page.find(page[value], value + 1);
            if (close == std::string_view::npos) {
                return EndAfter(page, page.find('>', value), 1);
            }
            value = close + 1;
        }
        i = value;
    }
    return page.size();
}

TToken MarkupAt(std::string_view page, std::size_t pos)
{
    if (page.substr(pos, 4) == "<!--") {
        // "<!-->" is an empty comment already, so the search for "-->" starts at the dashes
        return {TTokenKind::Comment, pos, EndAfter(page, page.find("-->", pos + 2), 3) - pos};
    }
    if (text::StartsWithNoCase(page.substr(pos), "<!doctype")) {
        return {TTokenKind::DocType, pos, EndAfter(page, page.find('>', pos), 1) - pos};
    }
    if (page[pos + 1] == '!' || page[pos + 1] == '?') {
        return {TTokenKind::Tag, pos, EndAfter(page, page.find('>', pos), 1) - pos};
    }
    return {TTokenKind::Tag, pos, TagEnd(page, pos) - pos};
}

// The lower-case name of a tag, with the '/' of a closing tag: "p", "/p".
std::string TagName(std::string_view tag)
{
    std::string name;
    for (std::size_t i = 1; i < tag.size(); ++i) {
        const char c = tag[i];
        if (text::IsHtmlSpace(c) || c == '>' || (c == '/' && i > 1)) {
            break;
        }
        name.push_back(text::ToLowerAscii(c));
    }
    return name;
}

// Where the text of SCRIPT, STYLE, TEXTAREA and TITLE ends: at the closing tag, as a browser
// reads it, whatever looks like a tag before it. For any other token: where the token ends.
std::size_t RawTextEnd(std::string_view page, const TToken& tag)
{
    const std::size_t end = tag.Begin + tag.Size;
    if (tag.Kind != TTokenKind::Tag) {
        return end;
    }
    const std::string name = TagName(page.substr(tag.Begin, tag.Size));
    if (name != "script" && name != "style" && name != "textarea" && name != "title") {
        return end;
    }
    const std::string closing = "</" + name;
    for (std::size_t lt = page.find('<', end); lt != std::string_view::npos;
         lt = page.find('<', lt + 1)) {
        if (text::StartsWithNoCase(page.substr(lt), closing)) {
            return lt;
        }
    }
    return page.size();
}

// Adds the word or the white space that starts at pos and ends by end; returns where it ends. In
// the text of a page a tag ends a word; in raw text only white space does.
std::size_t AddTextToken(std::string_view page,
                         std::size_t pos,
                         std::size_t end,
                         bool tagsOpen,
                         std::vector<TToken>& tokens)
{
    std::size_t i = pos;
    const bool space = text::IsHtmlSpace(page[pos]);
    while (i < end && text::IsHtmlSpace(page[i]) == space &&
           (i == pos || !tagsOpen || page[i] != '<' || !OpensMarkup(page, i))) {
        ++i;
    }
    tokens.push_back({space ? TTokenKind::Space : TTokenKind::Word, pos, i - pos});
    return i;
}

} // namespace

std::vector<TToken> Tokenize(std::string_view page)
{
    std::vector<TToken> tokens;
    std::size_t pos = 0;
    while (pos < page.size()) {
        if (page[pos] != '<' || !OpensMarkup(page, pos)) {
            pos = AddTextToken(page, pos, page.size(), true, tokens);
            continue;
        }
        const TToken markup = MarkupAt(page, pos);
        tokens.push_back(markup);
        pos = markup.Begin + markup.Size;
        const std::size_t rawEnd = RawTextEnd(page, markup);
        while (pos < rawEnd) {
            pos = AddTextToken(page, pos, rawEnd, false, tokens);
        }
    }
    return tokens;
}

namespace {

std::string_view TextOf(std::string_view page, const TToken& token)
{
    return page.substr(token.Begin, token.Size);
}

// Texts as numbers, equal texts equal numbers, so that a diff compares integers.
class TInterner
{
public:
    int Number(std::string text)
    {
        return FNumbers.try_emplace(std::move(text), static_cast<int>(FNumbers.size()))
            .first->second;
    }

private:
    std::unordered_map<std::string, int> FNumbers;
};

struct TSide
{
    std::string_view Page;
    std::vector<TToken> Tokens;
};

void AddRange(std::vector<TRange>& ranges, std::size_t begin, std::size_t end)
{
    if (!ranges.empty() && ranges.back().End >= begin) {
        ranges.back().End = std::max(ranges.back().End, end);
    } else {
        ranges.push_back({begin, end});
    }
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Adds the byte at pos, widened to the whole UTF-8 character it belongs to.
void AddCharacter(std::vector<TRange>& ranges, std::string_view page, std::size_t pos)
{
    std::size_t begin = pos;
    while (begin > 0 && IsContinuationByte(page[begin])) {
        --begin;
    }
    std::size_t end = pos + 1;
    while (end < page.size() && IsContinuationByte(page[end])) {
        ++end;
    }
    AddRange(ranges, begin, end);
}

std::int64_t CountIf(std::string_view text, bool (*test)(char))
{
    std::int64_t count = 0;
    for (const char c : text) {
        count += test(c) ? 1 : 0;
    }
    return count;
}

// The tokens that one run of changes between two common tokens removed and added.
struct THunk
{
    std::vector<std::string_view> RemovedTags;
    std::vector<std::string_view> AddedTags;
};

class TSavingsCounter
{
public:
    explicit TSavingsCounter(TPageDiff& diff)
        : FSaved(diff.Saved)
    {}

    // Tags wait for the end of their run of changes, where removed and added ones are paired.
    void Count(std::string_view text, TTokenKind kind, int sign)
    {
        const std::int64_t size = sign * static_cast<std::int64_t>(text.size());
        switch (kind) {
        case TTokenKind::Space:
            Add(TSaving::WhiteSpace, size);
            break;
        case TTokenKind::Comment:
            Add(TSaving::Comments, size);
            break;
        case TTokenKind::DocType:
            Add(TSaving::DocType, size);
            break;
        case TTokenKind::Word:
            Add(TSaving::Other, size);
            break;
        case TTokenKind::Tag:
            (sign > 0 ? FHunk.RemovedTags : FHunk.AddedTags).push_back(text);
            break;
        }
    }

    // A removed tag paired with an added one of the same name was rewritten: its dropped quotes
    // and blanks count as such and the rest as tags. An unpaired removed META was removed.
    void EndHunk()
    {
        std::vector<bool> paired(FHunk.AddedTags.size(), false);
        std::size_t from = 0;
        for (const std::string_view removed : FHunk.RemovedTags) {
            const std::string name = TagName(removed);
            std::size_t match = from;
            while (match < FHunk.AddedTags.size() && TagName(FHunk.AddedTags[match]) != name) {
                ++match;
            }
            if (match == FHunk.AddedTags.size()) {
                const auto size = static_cast<std::int64_t>(removed.size());
                Add(name == "meta" ? TSaving::Meta : TSaving::Tags, size);
                continue;
            }
            paired[match] = true;
            from = match + 1;
            CountRewrite(removed, FHunk.AddedTags[match]);
        }
        for (std::size_t i = 0; i < paired.size(); ++i) {
            if (!paired[i]) {
                Add(TSaving::Tags, -static_cast<std::int64_t>(FHunk.AddedTags[i].size()));
            }
        }
        FHunk = {};
    }

private:
    void Add(TSaving kind, std::int64_t bytes) { FSaved[static_cast<std::size_t>(kind)] += bytes; }

    void CountRewrite(std::string_view removed, std::string_view added)
    {
        const std::int64_t quotes = CountIf(removed, text::IsQuote) - CountIf(added, text::IsQuote);
        const std::int64_t blanks =
            CountIf(removed, text::IsHtmlSpace) - CountIf(added, text::IsHtmlSpace);
        const auto total =
            static_cast<std::int64_t>(removed.size()) - static_cast<std::int64_t>(added.size());
        Add(TSaving::Quotes, quotes);
        Add(TSaving::WhiteSpace, blanks);
        Add(TSaving::Tags, total - quotes - blanks);
    }

    std::array<std::int64_t, SavingCount>& FSaved;
    THunk FHunk;
};

} // namespace

namespace {

// The edits that turn a into b, in order. The library's own element indices are not used: after
// it splits a long comparison into parts they no longer count from the start.
template <typename TSequence>
std::vector<dtl::edit_t> EditScript(const TSequence& a, const TSequence& b)
{
    dtl::Diff<typename TSequence::value_type, TSequence> diff(a, b);
    diff.compose();
    std::vector<dtl::edit_t> edits;
    for (const auto& [number, info] : diff.getSes().getSequence()) {
        edits.push_back(info.type);
    }
    return edits;
}

// Compares the tokens [from, to) of each side, between two words or tags that both pages share.
// No word or tag in there is shared (the first comparison kept every one it could), so only white
// space can match, and it does where it stayed as it was.
class TSegmentDiff
{
public:
    TSegmentDiff(const TSide& before, const TSide& after, TPageDiff& result)
        : FBefore(before)
        , FAfter(after)
        , FResult(result)
        , FSavings(result)
    {}

    void Compare(std::size_t beforeFrom,
                 std::size_t beforeTo,
                 std::size_t afterFrom,
                 std::size_t afterTo)
    {
        if (beforeFrom == beforeTo && afterFrom == afterTo) {
            return;
        }
        int unique = -1;
        const std::vector<int> a = Numbers(FBefore, beforeFrom, beforeTo, unique);
        const std::vector<int> b = Numbers(FAfter, afterFrom, afterTo, unique);
        if (a == b && unique == -1) {
            return; // the same white space on both sides
        }
        std::size_t nextBefore = beforeFrom;
        std::size_t nextAfter = afterFrom;
        for (const dtl::edit_t edit : EditScript(a, b)) {
            if (edit == dtl::SES_DELETE) {
                Take(FBefore, FResult.Removed, nextBefore++, +1);
            } else if (edit == dtl::SES_ADD) {
                Take(FAfter, FResult.Added, nextAfter++, -1);
            } else {
                ++nextBefore;
                ++nextAfter;
            }
        }
        FSavings.EndHunk();
    }

    /// One tag rewritten in place: the token a of the page before became the token b.
    /// Only the bytes that differ are marked: a tag that lost its quotes shows just them.
    void Rewritten(std::size_t a, std::size_t b)
    {
        const TToken& tagA = FBefore.Tokens[a];
        const TToken& tagB = FAfter.Tokens[b];
        const std::string_view textA = TextOf(FBefore.Page, tagA);
        const std::string_view textB = TextOf(FAfter.Page, tagB);
        std::size_t nextA = tagA.Begin;
        std::size_t nextB = tagB.Begin;
        for (const dtl::edit_t edit : EditScript(std::string(textA), std::string(textB))) {
            if (edit == dtl::SES_DELETE) {
                AddCharacter(FResult.Removed, FBefore.Page, nextA++);
            } else if (edit == dtl::SES_ADD) {
                AddCharacter(FResult.Added, FAfter.Page, nextB++);
            } else {
                ++nextA;
                ++nextB;
            }
        }
        FSavings.Count(textA, TTokenKind::Tag, +1);
        FSavings.Count(textB, TTokenKind::Tag, -1);
        FSavings.EndHunk();
    }

private:
    std::vector<int> Numbers(const TSide& side, std::size_t from, std::size_t to, int& unique)
    {
        std::vector<int> numbers;
        numbers.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            const TToken& token = side.Tokens[i];
            numbers.push_back(token.Kind == TTokenKind::Space
                                  ? FSpaces.Number(std::string(TextOf(side.Page, token)))
                                  : unique--);
        }
        return numbers;
    }

    void Take(const TSide& side, std::vector<TRange>& ranges, std::size_t index, int sign)
    {
        const TToken& token = side.Tokens[index];
        AddRange(ranges, token.Begin, token.Begin + token.Size);
        FSavings.Count(TextOf(side.Page, token), token.Kind, sign);
    }

    const TSide& FBefore;
    const TSide& FAfter;
    TPageDiff& FResult;
    TSavingsCounter FSavings;
    TInterner FSpaces;
};

// The positions of a side's words and tags, and their keys as numbers. A tag's key is its name,
// so that a tag rewritten in place (quotes, blanks, case) still lines up with itself: the edits
// left are the tags and words that came or went, few enough for the comparison to stay exact and
// fast on long pages.
void Significant(const TSide& side,
                 TInterner& interner,
                 std::vector<std::size_t>& positions,
                 std::vector<int>& numbers)
{
    for (std::size_t i = 0; i < side.Tokens.size(); ++i) {
        if (side.Tokens[i].Kind != TTokenKind::Space) {
            positions.push_back(i);
            const TToken& token = side.Tokens[i];
            const std::string_view text = TextOf(side.Page, token);
            numbers.push_back(interner.Number(token.Kind == TTokenKind::Tag ? '<' + TagName(text)
                                                                            : std::string(text)));
        }
    }
}

} // namespace

TPageDiff DiffPages(std::string_view before, std::string_view after)
{
    // Words and tags are compared first, white space then only between them: compared together,
    // a changed run of blanks may be matched in place of a word, which then shows as changed.
    const TSide a{before, Tokenize(before)};
    const TSide b{after, Tokenize(after)};
    TInterner interner;
    std::vector<std::size_t> positionsA, positionsB;
    std::vector<int> numbersA, numbersB;
    Significant(a, interner, positionsA, numbersA);
    Significant(b, interner, positionsB, numbersB);
    TPageDiff result;
    TSegmentDiff segments(a, b, result);
    std::size_t nextA = 0; // the first token after the last shared word or tag, on each side
    std::size_t nextB = 0;
    std::size_t significantA = 0;
    std::size_t significantB = 0;
    for (const dtl::edit_t edit : EditScript(numbersA, numbersB)) {
        if (edit == dtl::SES_DELETE) {
            ++significantA;
        } else if (edit == dtl::SES_ADD) {
            ++significantB;
        } else {
            const std::size_t commonA = positionsA[significantA++];
            const std::size_t commonB = positionsB[significantB++];
            segments.Compare(nextA, commonA, nextB, commonB);
            if (TextOf(before, a.Tokens[commonA]) != TextOf(after, b.Tokens[commonB])) {
                segments.Rewritten(commonA, commonB);
            }
            nextA = commonA + 1;
            nextB = commonB + 1;
        }
    }
    segments.Compare(nextA, a.Tokens.size(), nextB, b.Tokens.size());
    return result;
}

} // namespace brv::compare
