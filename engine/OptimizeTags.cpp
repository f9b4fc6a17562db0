// The tag handler of THTMLOptimizer and the rules that rewrite one tag's text.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/HTMLTools.h"
#include "engine/Optimize.h"
#include "engine/TagScan.h"

namespace brv::engine {

namespace {

// The quote state of a tag's text: outside strings either quote opens its kind of string,
// inside only the same quote closes it.
class TQuoteState
{
public:
    bool Inside() const { return FQuote != '\0'; }
    void Step(char c)
    {
        if (FQuote == '\0') {
            if (text::IsQuote(c)) {
                FQuote = c;
            }
        } else if (c == FQuote) {
            FQuote = '\0';
        }
    }

private:
    char FQuote = '\0';
};

// Collapses white space outside quoted values: a run becomes one space, or one LF when it holds
// a line break and lines are not merged. The result is never longer than the tag: it is written
// through a pointer, without a length check per byte.
void CollapseTagSpaces(std::string_view tag,
                       bool mergeLine,
                       std::string& result,
                       bool& endsInString)
{
    result.resize(tag.size());
    char* const begin = result.data();
    char* out = begin;
    TQuoteState quotes;
    for (const char c : tag) {
        if (quotes.Inside() || (c != ' ' && c != '\n')) {
            *out++ = c;
        } else if (out == begin || (out[-1] != ' ' && out[-1] != '\n')) {
            *out++ = c == '\n' && mergeLine ? ' ' : c;
        } else if (c == '\n' && !mergeLine) {
            out[-1] = '\n';
        }
        quotes.Step(c);
    }
    result.resize(static_cast<std::size_t>(out - begin));
    endsInString = quotes.Inside();
}

// Drops the spaces around '=' outside quoted values, except the first space of the tag (the one
// after the name) and the space that ends an unquoted value whose last byte is '='.
void DropSpacesAroundEquals(std::string_view s, std::string& result)
{
    enum class TValue
    {
        None,
        Pending,
        Unquoted
    };
    result.resize(s.size()); // never longer: bytes are only dropped
    char* const begin = result.data();
    char* out = begin;
    TQuoteState quotes;
    bool firstSpaceSeen = false;
    TValue value = TValue::None;
    std::size_t assignment = std::string_view::npos; // position of the last assignment '='
    for (std::size_t k = 0; k < s.size(); ++k) {
        const char c = s[k];
        if (quotes.Inside()) {
            *out++ = c;
        } else if (c == ' ') {
            const bool afterAssignment = k > 0 && k - 1 == assignment;
            const bool beforeEquals = k + 1 < s.size() && s[k + 1] == '=';
            if (!firstSpaceSeen || !(afterAssignment || beforeEquals)) {
                *out++ = c;
            }
            if (value == TValue::Unquoted) {
                value = TValue::None;
            }
        } else if (c == '\n') {
            *out++ = c;
            if (value == TValue::Unquoted) {
                value = TValue::None;
            }
        } else {
            *out++ = c;
            if (c == '=' && value == TValue::None) {
                assignment = k;
                value = TValue::Pending;
            } else if (value == TValue::Pending) {
                // A value in quotes is a string; any other byte, '=' too, starts a bare one.
                value = text::IsQuote(c) ? TValue::None : TValue::Unquoted;
            }
        }
        if (c == ' ') {
            firstSpaceSeen = true;
        }
        quotes.Step(c);
    }
    result.resize(static_cast<std::size_t>(out - begin));
}

} // namespace

void RemoveAttrQuotes(std::string_view tag, std::string& result, const TKernels& kernels)
{
    std::string_view s = tag;
    while (!s.empty()) {
        const std::size_t i = kernels.FindQuote(s.data(), s.size());
        if (i == s.size()) {
            result += s;
            break;
        }
        if (i > 0 && s[i - 1] != ' ' && s[i - 1] != '=') {
            result += s.substr(0, i + 1); // a quote inside a word opens no value
            s.remove_prefix(i + 1);
            continue;
        }
        const char quote = s[i];
        result += s.substr(0, i);
        s.remove_prefix(i + 1);
        const std::size_t j = s.find(quote);
        if (j == std::string_view::npos) {
            result += quote;
            result += s;
            break;
        }
        const std::string_view value = s.substr(0, j);
        const bool glued = j + 1 < s.size() && !text::IsControlOrSpace(s[j + 1]);
        if (NeedsQuotes(value, kernels) || glued) {
            result += quote;
            result += value;
            result += quote;
        } else {
            result += value;
        }
        s.remove_prefix(j + 1);
    }
}

void THTMLOptimizer::DoTag()
{
    TTagScan scan = FKernels.ScanTag(FTag.data(), FTag.size());
    const std::string_view asWritten = FTag; // in the page, which outlives every tag
    if (scan.Tab) {
        FTagCopy.assign(FTag);
        std::replace(FTagCopy.begin(), FTagCopy.end(), '\t', ' ');
        FTag = FTagCopy;
        scan = FKernels.ScanTag(FTag.data(), FTag.size());
    }
    const TTagInfo* info = FindTagInfo(FTag.substr(0, scan.NameEnd));
    if (info != nullptr && info->PreservedBlock >= 0) {
        // An opening tag of a preserved block is inside its block when it is written, a
        // closing one is already outside. Browsers end a script at any closing SCRIPT tag,
        // attributes or not.
        bool* const flags[] = {&FInPre, &FInTextArea, &FInScript, &FInStyle, &FInCfMail};
        *flags[info->PreservedBlock] = info->OpensBlock;
    }

    const bool isComment = FTag.starts_with("!--");
    const bool isServerInclude = isComment && FTag.size() > 3 && FTag[3] == '#';
    if (isComment && FSwitches.RemoveComments && !isServerInclude && !FInScript && !FInStyle &&
        !FInTextArea && !FInCfMail) {
        return;
    }
    // An element with nothing inside may still be drawn (icon fonts draw such elements), so
    // the spaces around it stay as they do around an image.
    // The name holds no tab, so its bytes as written are the same; they stay where they are.
    const std::string_view name = asWritten.substr(0, scan.NameEnd);
    const bool closesEmpty = name.size() > 1 && name.front() == '/' &&
                             text::EqualsNoCase(name.substr(1), FEmptyCandidate);
    if (!name.empty() && text::IsAsciiLetter(name.front())) {
        FEmptyCandidate = name;
    } else {
        FEmptyCandidate = {};
    }
    if (closesEmpty || (info != nullptr && info->InlineObject)) {
        FLastChar = '\0';
        FTextEndPos = 0;
    }
    FAfterBlockTag = info != nullptr && info->Block;
    if (FAfterBlockTag) {
        FLastChar = ' ';
    }
    if (FSwitches.RemoveDocType && info != nullptr && info->DocType) {
        return;
    }
    if (FSwitches.RemoveMetas && info != nullptr && info->Meta &&
        MetaListed(FTag, FSwitches.Metas)) {
        return;
    }
    std::string_view body = FTag;
    if (!InPreservedBlock() && !isComment) {
        body = RewriteTag(FTag, scan, info != nullptr ? info->ShortName : "");
    }
    // A comment that hides a style sheet from old browsers holds a style sheet. In "<!-->" and
    // "<!--->" the opener and the closer share dashes: there is no inside to reduce, and writing
    // a fresh opener and closer would make the page longer.
    if (FInStyle && isComment && !isServerInclude && FTag.size() >= 5) {
        const std::string_view inner = FTag.substr(3, FTag.size() - 5);
        FTagStyle = "!--";
        FTagStyle += MinifyStyle(inner, FSwitches.RemoveWhitespaces, FSwitches.MergeLine);
        FTagStyle += "--";
        body = FTagStyle;
    }
    if (InPreservedBlock()) {
        WriteTag(body);
    } else if (!scan.LineBreak) {
        // A tag on one line is one piece that begins with '<': only the spaces next to a
        // block tag can change around it. Rewriting adds no line break and no tab, and neither
        // does the style sheet of a comment.
        if (FAfterBlockTag && FSwitches.RemoveWhitespaces) {
            TrimSpacesBeforeBlockTag();
        }
        WriteTag(body);
    } else {
        std::string& tag = FTagText;
        tag.clear();
        tag += '<';
        tag += body;
        tag += '>';
        WriteText(tag, true, !isComment);
    }
}

void THTMLOptimizer::WriteTag(std::string_view body)
{
    FOut += '<';
    FOut.append(body);
    FOut += '>';
}

// Each step writes into a buffer of its own that lives as long as the optimizer, so that a tag
// costs no allocation; a step that cannot change the text is skipped.
std::string_view
THTMLOptimizer::RewriteTag(std::string_view tag, const TTagScan& scan, std::string_view shortName)
{
    std::string_view result = tag;
    if (FSwitches.UseShortTags && !shortName.empty()) {
        FRewriteName.assign(shortName);
        FRewriteName += tag.substr(scan.NameEnd);
        result = FRewriteName; // the name holds no '=', so the scan still holds for the rest
    }
    bool spacesToReduce = scan.SpacesToReduce;
    // The quotes of a declaration stay: a DOCTYPE whose identifiers lose them switches the
    // page to quirks mode.
    if (FSwitches.RemoveQuotes && scan.Quote && !result.starts_with('!')) {
        FRewriteQuotes.clear();
        RemoveAttrQuotes(result, FRewriteQuotes, FKernels);
        if (FRewriteQuotes.size() != result.size()) {
            result = FRewriteQuotes;
            // a value "x=" leaves x= behind
            spacesToReduce = FKernels.ScanTag(result.data(), result.size()).SpacesToReduce;
        }
    }
    if (FSwitches.RemoveWhitespaces && spacesToReduce) {
        ReduceTagSpaces(result, FSwitches.MergeLine, FRewriteCollapsed, FRewriteSpaces);
        result = FRewriteSpaces;
    }
    return result;
}

bool NeedsQuotes(std::string_view value, const TKernels& kernels)
{
    if (value.empty() || value.front() == '"') {
        // A bare value that begins with '"' would open a string that swallows the markup.
        return true;
    }
    return kernels.HoldsControlOrApostrophe(value.data(), value.size());
}

void ReduceTagSpaces(std::string_view tag,
                     bool mergeLine,
                     std::string& collapsed,
                     std::string& result)
{
    bool endsInString = false;
    CollapseTagSpaces(tag, mergeLine, collapsed, endsInString);
    // A tag that ends inside a quoted value was cut at a '>' of that value; its spaces belong
    // to the value.
    if (!endsInString) {
        while (!collapsed.empty() && collapsed.back() == ' ') {
            collapsed.pop_back();
        }
    }
    DropSpacesAroundEquals(collapsed, result);
}

bool MetaListed(std::string_view tag, std::string_view metas)
{
    const std::string value = GetAttrValue(tag, "Name");
    const std::string_view name = text::TrimControls(value);
    return !name.empty() && text::AnyListItem(metas, [name](std::string_view item) {
        return text::EqualsNoCase(text::TrimControls(item), name);
    });
}

} // namespace brv::engine
