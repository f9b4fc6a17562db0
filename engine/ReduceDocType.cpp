// The rendering mode that a DOCTYPE sets, read as a parser reads the declaration, and the shortest
// DOCTYPE that keeps a page in standards mode.

#include <array>
#include <span>

#include "engine/Reduce.h"

namespace brv::engine {

namespace {

// Public identifiers that begin one of these put a page in quirks mode.
constexpr std::array<std::string_view, 55> QuirksPublicPrefixes = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html 2.0 level 1//",
    "-//ietf//dtd html 2.0 level 2//",
    "-//ietf//dtd html 2.0 strict level 1//",
    "-//ietf//dtd html 2.0 strict level 2//",
    "-//ietf//dtd html 2.0 strict//",
    "-//ietf//dtd html 2.0//",
    "-//ietf//dtd html 2.1e//",
    "-//ietf//dtd html 3.0//",
    "-//ietf//dtd html 3.2 final//",
    "-//ietf//dtd html 3.2//",
    "-//ietf//dtd html 3//",
    "-//ietf//dtd html level 0//",
    "-//ietf//dtd html level 1//",
    "-//ietf//dtd html level 2//",
    "-//ietf//dtd html level 3//",
    "-//ietf//dtd html strict level 0//",
    "-//ietf//dtd html strict level 1//",
    "-//ietf//dtd html strict level 2//",
    "-//ietf//dtd html strict level 3//",
    "-//ietf//dtd html strict//",
    "-//ietf//dtd html//",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 html strict//",
    "-//microsoft//dtd internet explorer 2.0 html//",
    "-//microsoft//dtd internet explorer 2.0 tables//",
    "-//microsoft//dtd internet explorer 3.0 html strict//",
    "-//microsoft//dtd internet explorer 3.0 html//",
    "-//microsoft//dtd internet explorer 3.0 tables//",
    "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//",
    "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

// What a DOCTYPE declares, as the parser's DOCTYPE states collect it.
struct TDocType
{
    std::string Name;
    std::string Public;
    std::string System;
    bool HasPublic = false;
    bool HasSystem = false;
    bool ForceQuirks = false;
};

bool StartsWithAny(std::string_view s, std::span<const std::string_view> prefixes)
{
    for (const std::string_view p : prefixes) {
        if (s.starts_with(p)) {
            return true;
        }
    }
    return false;
}

class TDocTypeReader
{
public:
    explicit TDocTypeReader(std::string_view s)
        : FS(s)
        , FPos(9) // after "<!doctype"
    {}

    // Walks the declaration in one pass: name, then an optional PUBLIC or SYSTEM keyword and its
    // quoted identifiers. Any shape it does not accept sets ForceQuirks and stops reading.
    TDocType Read()
    {
        Skip();
        // Input shorter than the nine-character opener also lands here, because AtEnd is true once
        // FPos reaches the size.
        if (AtEnd()) {
            FResult.ForceQuirks = true; // no name
            return FResult;
        }
        const std::size_t begin = FPos;
        while (!AtEnd() && !text::IsHtmlSpace(FS[FPos])) {
            ++FPos;
        }
        // The name runs to the first white space, so "<!doctype html>" stops at '>' through AtEnd
        // and yields "html".
        FResult.Name = text::LowerAscii(FS.substr(begin, FPos - begin));
        Skip();
        if (AtEnd()) {
            return FResult;
        }
        // Reads at most six characters, so a shorter tail such as "pub>" gives a keyword that
        // matches neither word and forces quirks.
        const std::string keyword = text::LowerAscii(FS.substr(FPos, 6));
        FPos += keyword.size();
        if (keyword == "public") {
            FResult.HasPublic = Identifier(FResult.Public);
            // A system identifier after a public one is optional. Reaching the end is accepted,
            // but any other non-quote character there forces quirks.
            if (FResult.HasPublic && !FResult.ForceQuirks) {
                Skip();
                if (!AtEnd() && text::IsQuote(FS[FPos])) {
                    FResult.HasSystem = Identifier(FResult.System);
                } else if (!AtEnd()) {
                    FResult.ForceQuirks = true;
                }
            }
        } else if (keyword == "system") {
            FResult.HasSystem = Identifier(FResult.System);
        } else {
            FResult.ForceQuirks = true;
        }
        return FResult;
    }

private:
    // AtEnd holds at the closing '>' or the text's end.
    bool AtEnd() const { return FPos >= FS.size() || FS[FPos] == '>'; }
    void Skip()
    {
        while (FPos < FS.size() && text::IsHtmlSpace(FS[FPos])) {
            ++FPos;
        }
    }

    // A quoted identifier; a missing quote, or a '>' before the closing one, forces quirks.
    bool Identifier(std::string& id)
    {
        // Returns true once an opening quote is found, even when the closing quote is missing. The
        // caller then records the identifier as present while ForceQuirks is also set.
        Skip();
        if (AtEnd() || !text::IsQuote(FS[FPos])) {
            FResult.ForceQuirks = true;
            return false;
        }
        const char quote = FS[FPos++];
        const std::size_t begin = FPos;
        while (FPos < FS.size() && FS[FPos] != quote && FS[FPos] != '>') {
            ++FPos;
        }
        // Lower-cased so that DocTypeMode can compare against lower-case literals. For
        // '"-//W3C//DTD HTML 4.01//EN"' this stores "-//w3c//dtd html 4.01//en".
        id = text::LowerAscii(FS.substr(begin, FPos - begin));
        // Stopping at '>' before the closing quote keeps the partial text read so far. FPos stays
        // on the '>', so later AtEnd checks end the read.
        if (FPos >= FS.size() || FS[FPos] == '>') {
            FResult.ForceQuirks = true;
        } else {
            ++FPos;
        }
        return true;
    }

    std::string_view FS;
    // Cursor into FS, shared by every helper. Each helper only moves it forward.
    std::size_t FPos;
    TDocType FResult;
};

} // namespace

TDocMode DocTypeMode(std::string_view doctype)
{
    // Because the reader lower-cases every value, the exact comparisons below ignore the letter
    // case of the page.
    const TDocType d = TDocTypeReader(doctype).Read();
    constexpr std::array<std::string_view, 2> Html401 = {"-//w3c//dtd html 4.01 frameset//",
                                                         "-//w3c//dtd html 4.01 transitional//"};
    constexpr std::array<std::string_view, 2> Xhtml10 = {"-//w3c//dtd xhtml 1.0 frameset//",
                                                         "-//w3c//dtd xhtml 1.0 transitional//"};
    // The name must be exactly "html". An empty name from a bare "<!doctype>" also fails here.
    if (d.ForceQuirks || d.Name != "html" || d.Public == "-//w3o//dtd w3 html strict 3.0//en//" ||
        d.Public == "-/w3c/dtd html 4.0 transitional/en" || d.Public == "html" ||
        d.System == "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd" ||
        StartsWithAny(d.Public, QuirksPublicPrefixes) ||
        (!d.HasSystem && StartsWithAny(d.Public, Html401))) {
        return TDocMode::Quirks;
    }
    // Reached only when no quirks test matched. For example, PUBLIC "-//W3C//DTD XHTML 1.0
    // Transitional//EN" gives LimitedQuirks.
    if (StartsWithAny(d.Public, Xhtml10) || (d.HasSystem && StartsWithAny(d.Public, Html401))) {
        return TDocMode::LimitedQuirks;
    }
    return TDocMode::NoQuirks;
}

// The index of the DOCTYPE that decides the mode: the first token, after white space and
// comments (and a byte order mark) only; tokens.size() when there is none.
static std::size_t ModeDocType(const std::vector<TToken>& tokens)
{
    // The scan stops at the first token that is neither a comment nor white-space text. For
    // example, [space text, comment, doctype] gives index 2, but [text "x", doctype] gives
    // tokens.size().
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const TToken& t = tokens[k];
        if (t.Kind == TTokenKind::DocType) {
            return k;
        }
        std::string_view text = t.Raw;
        // A byte order mark is dropped only from the first token, so a page that begins with the
        // mark and white space still counts as leading white space.
        if (k == 0 && text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        if (t.Kind != TTokenKind::Comment &&
            !(t.Kind == TTokenKind::Text && text::IsOnlyHtmlSpaces(text))) {
            break;
        }
    }
    return tokens.size();
}

TDocMode PageMode(const std::vector<TToken>& tokens)
{
    const std::size_t k = ModeDocType(tokens);
    // A page with no qualifying DOCTYPE is treated as quirks.
    return k == tokens.size() ? TDocMode::Quirks : DocTypeMode(tokens[k].Raw);
}

void ShortenDocType(std::vector<TToken>& tokens)
{
    constexpr std::string_view Short = "<!doctype html>";
    const std::size_t k = ModeDocType(tokens);
    // Only a longer declaration that reads as NoQuirks is replaced. The short form itself reads as
    // NoQuirks (name "html", then '>'), so the page mode is unchanged. A declaration of equal
    // length, such as "<!DOCTYPE html>", is left as written.
    if (k < tokens.size() && tokens[k].Raw.size() > Short.size() &&
        DocTypeMode(tokens[k].Raw) == TDocMode::NoQuirks) {
        tokens[k].Rewrite(std::string(Short));
    }
}

} // namespace brv::engine
