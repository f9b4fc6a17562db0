// The tag handler of THTMLOptimizer and the rules that rewrite one tag's text.

#include "engine/HTMLTools.h"
#include "engine/Optimize.h"

namespace brv::engine {

namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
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
std::string CollapseTagSpaces(std::string_view tag, bool mergeLine, bool& endsInString)
{
    std::string result;
    result.reserve(tag.size());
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
    return result;
}

// Drops the spaces around '=' outside quoted values, except the first space of the tag (the one
// after the name) and the space that ends an unquoted value whose last byte is '='.
std::string DropSpacesAroundEquals(std::string_view s)
{
    enum class TValue
    {
        None,
        Pending,
        Unquoted
    };
    std::string result;
    result.reserve(s.size());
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
    return result;
}

} // namespace

void THTMLOptimizer::DoTag()
{
    for (char& c : FTag) {
        if (c == '\t') {
            c = ' ';
        }
    }
    const std::string name = UpperCase(std::string_view(FTag).substr(0, NameEnd(FTag)));
    ApplyBlockState(name);

    const bool isComment = FTag.starts_with("!--");
    const bool isServerInclude = isComment && FTag.size() > 3 && FTag[3] == '#';
    if (isComment && RemoveComments && !isServerInclude && !FInScript && !FInStyle &&
        !FInTextArea && !FInCfMail) {
        return;
    }
    if (StrInArray(name, InlineObjectTags)) {
        FLastChar = '\0';
        FTextEndPos = 0;
    }
    FAfterBlockTag = StrInArray(name, BlockTags);
    if (FAfterBlockTag) {
        FLastChar = ' ';
    }
    if (RemoveDocType && name == "!DOCTYPE") {
        return;
    }
    if (RemoveMetas && name == "META" && MetaListed(FTag)) {
        return;
    }
    if (!InPreservedBlock() && !isComment) {
        FTag = RewriteTag(FTag);
    }
    // A comment that hides a style sheet from old browsers holds a style sheet. In "<!-->" and
    // "<!--->" the opener and the closer share dashes: there is no inside to reduce, and writing
    // a fresh opener and closer would make the page longer.
    if (FInStyle && isComment && !isServerInclude && FTag.size() >= 5) {
        const std::string_view inner = std::string_view(FTag).substr(3, FTag.size() - 5);
        FTag = "!--" + MinifyStyle(inner) + "--";
    }
    std::string tag;
    tag.reserve(FTag.size() + 2);
    tag += '<';
    tag += FTag;
    tag += '>';
    if (InPreservedBlock()) {
        WriteRaw(tag);
    } else {
        WriteText(tag, true);
    }
}

// An opening tag of a preserved block is inside its block when it is written, a closing one is
// already outside.
void THTMLOptimizer::ApplyBlockState(std::string_view name)
{
    struct TBlock
    {
        std::string_view Open;
        std::string_view Close;
        bool THTMLOptimizer::*Flag;
    };
    static constexpr TBlock Blocks[] = {
        {"PRE", "/PRE", &THTMLOptimizer::FInPre},
        {"TEXTAREA", "/TEXTAREA", &THTMLOptimizer::FInTextArea},
        // Browsers end a script at any closing SCRIPT tag, attributes or not.
        {"SCRIPT", "/SCRIPT", &THTMLOptimizer::FInScript},
        {"STYLE", "/STYLE", &THTMLOptimizer::FInStyle},
        {"CFMAIL", "/CFMAIL", &THTMLOptimizer::FInCfMail},
    };
    for (const TBlock& block : Blocks) {
        if (name == block.Open) {
            this->*block.Flag = true;
        } else if (name == block.Close) {
            this->*block.Flag = false;
        }
    }
}

std::string THTMLOptimizer::RewriteTag(std::string_view tag) const
{
    const std::size_t split = NameEnd(tag);
    const std::string_view name = tag.substr(0, split);
    std::string result;
    bool replaced = false;
    if (UseShortTags) {
        const std::string upper = UpperCase(name);
        for (const auto& [longName, shortName] : ShortTags) {
            if (upper == longName) {
                result = shortName;
                replaced = true;
                break;
            }
        }
    }
    if (!replaced) {
        result = name;
    }
    result += tag.substr(split);
    // The quotes of a declaration stay: a DOCTYPE whose identifiers lose them switches the
    // page to quirks mode.
    if (RemoveQuotes && !result.starts_with('!')) {
        result = RemoveAttrQuotes(result);
    }
    if (RemoveWhitespaces) {
        result = ReduceTagSpaces(result);
    }
    return result;
}

std::string THTMLOptimizer::RemoveAttrQuotes(std::string_view tag)
{
    std::string result;
    result.reserve(tag.size());
    std::string_view s = tag;
    while (!s.empty()) {
        const std::size_t at = FirstCharOf("'\"", s); // 1-based
        if (at == 0) {
            result += s;
            break;
        }
        const std::size_t i = at - 1;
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
        if (NeedsQuotes(value) || glued) {
            result += quote;
            result += value;
            result += quote;
        } else {
            result += value;
        }
        s.remove_prefix(j + 1);
    }
    return result;
}

bool THTMLOptimizer::NeedsQuotes(std::string_view value)
{
    if (value.empty() || value.front() == '"') {
        // A bare value that begins with '"' would open a string that swallows the markup.
        return true;
    }
    for (const char c : value) {
        if (IsControlOrSpace(c) || c == '\'') {
            return true;
        }
    }
    return false;
}

std::string THTMLOptimizer::ReduceTagSpaces(std::string_view tag) const
{
    bool endsInString = false;
    std::string collapsed = CollapseTagSpaces(tag, MergeLine, endsInString);
    // A tag that ends inside a quoted value was cut at a '>' of that value; its spaces belong
    // to the value.
    if (!endsInString) {
        while (!collapsed.empty() && collapsed.back() == ' ') {
            collapsed.pop_back();
        }
    }
    return DropSpacesAroundEquals(collapsed);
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
