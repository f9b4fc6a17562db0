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

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// a and b are equal with ASCII letters folded; an empty b equals nothing.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (b.empty() || a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpCase(a[i]) != UpCase(b[i])) {
            return false;
        }
    }
    return true;
}

// The quote state of a tag's text: outside strings either quote opens its kind of string,
// inside only the same quote closes it.
class TQuoteState
{
public:
    bool Inside() const { return FQuote != '\0'; }
    void Step(char c)
    {
        if (FQuote == '\0') {
            if (IsQuote(c)) {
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
// a line break and lines are not merged.
void CollapseTagSpaces(std::string_view tag,
                       bool mergeLine,
                       std::string& result,
                       bool& endsInString)
{
    result.clear();
    TQuoteState quotes;
    for (const char c : tag) {
        if (quotes.Inside() || (c != ' ' && c != '\n')) {
            result += c;
        } else if (result.empty()) {
            result += c == '\n' && mergeLine ? ' ' : c;
        } else if (result.back() == ' ' || result.back() == '\n') {
            if (c == '\n' && !mergeLine) {
                result.back() = '\n';
            }
        } else {
            result += c == '\n' && mergeLine ? ' ' : c;
        }
        quotes.Step(c);
    }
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
    result.clear();
    TQuoteState quotes;
    bool firstSpaceSeen = false;
    TValue value = TValue::None;
    std::size_t assignment = std::string_view::npos; // position of the last assignment '='
    for (std::size_t k = 0; k < s.size(); ++k) {
        const char c = s[k];
        if (quotes.Inside()) {
            result += c;
        } else if (c == ' ') {
            const bool afterAssignment = k > 0 && k - 1 == assignment;
            const bool beforeEquals = k + 1 < s.size() && s[k + 1] == '=';
            if (!firstSpaceSeen || !(afterAssignment || beforeEquals)) {
                result += c;
            }
            if (value == TValue::Unquoted) {
                value = TValue::None;
            }
        } else if (c == '\n') {
            result += c;
            if (value == TValue::Unquoted) {
                value = TValue::None;
            }
        } else {
            result += c;
            if (c == '=' && value == TValue::None) {
                assignment = k;
                value = TValue::Pending;
            } else if (value == TValue::Pending) {
                // A value in quotes is a string; any other byte, '=' too, starts a bare one.
                value = IsQuote(c) ? TValue::None : TValue::Unquoted;
            }
        }
        if (c == ' ') {
            firstSpaceSeen = true;
        }
        quotes.Step(c);
    }
}

// The tag's text without the quotes that protect nothing, appended to result.
void AppendWithoutQuotes(std::string_view tag, std::string& result)
{
    std::string_view s = tag;
    while (!s.empty()) {
        const std::size_t i = FindQuote(s);
        if (i == std::string_view::npos) {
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
        const bool glued = j + 1 < s.size() && !IsControlOrSpace(s[j + 1]);
        if (THTMLOptimizer::NeedsQuotes(value) || glued) {
            result += quote;
            result += value;
            result += quote;
        } else {
            result += value;
        }
        s.remove_prefix(j + 1);
    }
}

} // namespace

void THTMLOptimizer::DoTag()
{
    TTagScan scan = ScanTag(FTag);
    if (scan.Tab) {
        std::replace(FTag.begin(), FTag.end(), '\t', ' ');
        scan = ScanTag(FTag);
    }
    const TTagInfo* info = FindTagInfo(std::string_view(FTag).substr(0, scan.NameEnd));
    if (info != nullptr && info->PreservedBlock >= 0) {
        // An opening tag of a preserved block is inside its block when it is written, a
        // closing one is already outside. Browsers end a script at any closing SCRIPT tag,
        // attributes or not.
        bool* const flags[] = {&FInPre, &FInTextArea, &FInScript, &FInStyle, &FInCfMail};
        *flags[info->PreservedBlock] = info->OpensBlock;
    }

    const bool isComment = FTag.starts_with("!--");
    const bool isServerInclude = isComment && FTag.size() > 3 && FTag[3] == '#';
    if (isComment && RemoveComments && !isServerInclude && !FInScript && !FInStyle &&
        !FInTextArea && !FInCfMail) {
        return;
    }
    // An element with nothing inside may still be drawn (icon fonts draw such elements), so
    // the spaces around it stay as they do around an image.
    const std::string_view name = std::string_view(FTag).substr(0, scan.NameEnd);
    const bool closesEmpty =
        name.size() > 1 && name.front() == '/' && EqualNoCase(name.substr(1), FEmptyCandidate);
    if (!name.empty() && IsAsciiLetter(name.front())) {
        FEmptyCandidate.assign(name);
    } else {
        FEmptyCandidate.clear();
    }
    if (closesEmpty || (info != nullptr && info->InlineObject)) {
        FLastChar = '\0';
        FTextEndPos = 0;
    }
    FAfterBlockTag = info != nullptr && info->Block;
    if (FAfterBlockTag) {
        FLastChar = ' ';
    }
    if (RemoveDocType && info != nullptr && info->DocType) {
        return;
    }
    if (RemoveMetas && info != nullptr && info->Meta && MetaListed(FTag)) {
        return;
    }
    std::string_view body = FTag;
    if (!InPreservedBlock() && !isComment) {
        body = RewriteTagInto(FTag, scan, info != nullptr ? info->ShortName : "");
    }
    // A comment that hides a style sheet from old browsers holds a style sheet. In "<!-->" and
    // "<!--->" the opener and the closer share dashes: there is no inside to reduce, and writing
    // a fresh opener and closer would make the page longer.
    if (FInStyle && isComment && !isServerInclude && FTag.size() >= 5) {
        const std::string_view inner = std::string_view(FTag).substr(3, FTag.size() - 5);
        FTag = "!--" + MinifyStyle(inner) + "--";
        body = FTag;
    }
    if (InPreservedBlock()) {
        WriteRaw("<");
        WriteRaw(body);
        WriteRaw(">");
    } else if (!scan.LineBreak) {
        // A tag on one line is one piece that begins with '<': only the spaces next to a
        // block tag can change around it. Rewriting adds no line break and no tab, and neither
        // does the style sheet of a comment.
        if (FAfterBlockTag && RemoveWhitespaces) {
            TrimSpacesBeforeBlockTag();
        }
        WriteRaw("<");
        WriteRaw(body);
        WriteRaw(">");
    } else {
        std::string& tag = FTagText;
        tag.clear();
        tag += '<';
        tag += body;
        tag += '>';
        WriteText(tag, true, !isComment);
    }
}

std::string THTMLOptimizer::RewriteTag(std::string_view tag) const
{
    const TTagScan scan = ScanTag(tag);
    const TTagInfo* info = FindTagInfo(tag.substr(0, scan.NameEnd));
    return std::string(RewriteTagInto(tag, scan, info != nullptr ? info->ShortName : ""));
}

// Each step writes into a buffer of its own that lives as long as the optimizer, so that a tag
// costs no allocation; a step that cannot change the text is skipped.
std::string_view THTMLOptimizer::RewriteTagInto(std::string_view tag,
                                                const TTagScan& scan,
                                                std::string_view shortName) const
{
    std::string_view result = tag;
    if (UseShortTags && !shortName.empty()) {
        FRewriteName.assign(shortName);
        FRewriteName += tag.substr(scan.NameEnd);
        result = FRewriteName; // the name holds no '=', so the scan still holds for the rest
    }
    bool spacesToReduce = scan.SpacesToReduce;
    // The quotes of a declaration stay: a DOCTYPE whose identifiers lose them switches the
    // page to quirks mode.
    if (RemoveQuotes && scan.Quote && !result.starts_with('!')) {
        FRewriteQuotes.clear();
        AppendWithoutQuotes(result, FRewriteQuotes);
        if (FRewriteQuotes.size() != result.size()) {
            result = FRewriteQuotes;
            spacesToReduce = ScanTag(result).SpacesToReduce; // a value "x=" leaves x= behind
        }
    }
    if (RemoveWhitespaces && spacesToReduce) {
        ReduceTagSpacesInto(result, FRewriteSpaces);
        result = FRewriteSpaces;
    }
    return result;
}

std::string THTMLOptimizer::RemoveAttrQuotes(std::string_view tag)
{
    std::string result;
    result.reserve(tag.size());
    AppendWithoutQuotes(tag, result);
    return result;
}

bool THTMLOptimizer::NeedsQuotes(std::string_view value)
{
    if (value.empty() || value.front() == '"') {
        // A bare value that begins with '"' would open a string that swallows the markup.
        return true;
    }
    return HoldsControlOrApostrophe(value);
}

std::string THTMLOptimizer::ReduceTagSpaces(std::string_view tag) const
{
    std::string result;
    ReduceTagSpacesInto(tag, result);
    return result;
}

void THTMLOptimizer::ReduceTagSpacesInto(std::string_view tag, std::string& result) const
{
    bool endsInString = false;
    std::string& collapsed = FRewriteCollapsed;
    CollapseTagSpaces(tag, MergeLine, collapsed, endsInString);
    // A tag that ends inside a quoted value was cut at a '>' of that value; its spaces belong
    // to the value.
    if (!endsInString) {
        while (!collapsed.empty() && collapsed.back() == ' ') {
            collapsed.pop_back();
        }
    }
    DropSpacesAroundEquals(collapsed, result);
}

bool THTMLOptimizer::MetaListed(std::string_view tag) const
{
    const std::string name = UpperCase(TrimControls(GetAttrValue(tag, "Name")));
    if (name.empty()) {
        return false;
    }
    std::string_view rest = Metas;
    while (true) {
        const std::size_t semicolon = rest.find(';');
        if (UpperCase(TrimControls(rest.substr(0, semicolon))) == name) {
            return true;
        }
        if (semicolon == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(semicolon + 1);
    }
}

} // namespace brv::engine
