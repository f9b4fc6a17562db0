#include "engine/HTMLParse.h"

namespace brv::engine {

namespace {

// A '<' opens a tag only when the next byte of the same line is one of these.
bool OpensTag(char c)
{
    return c == '!' || c == '/' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool EndsWithDashes(const std::string& s)
{
    return s.size() >= 2 && s[s.size() - 2] == '-' && s[s.size() - 1] == '-';
}

} // namespace

THTMLParser::THTMLParser()
    : FLineEnd("\n")
{}

void THTMLParser::ReadLine(std::string_view& line)
{
    line = {};
}

bool THTMLParser::EndOfInput()
{
    return true;
}

void THTMLParser::Parse()
{
    FInTag = false;
    FTag.clear();
    FText.clear();
    FStop = false;
    bool inComment = false; // the current tag began with "!--"
    while (!EndOfInput()) {
        std::string_view line;
        ReadLine(line);
        if (!ScanLine(line, inComment)) {
            return;
        }
        (FInTag ? FTag : FText).append(FLineEnd);
    }
    if (!FInTag) {
        DoText();
    }
}

void THTMLParser::BeginTag(bool& inComment)
{
    DoText();
    FInTag = true;
    FTag.clear();
    inComment = false;
}

void THTMLParser::EndTag(bool& inComment)
{
    DoTag();
    FInTag = false;
    FText.clear();
    inComment = false;
}

// Scans one line; false when a handler asked to stop.
bool THTMLParser::ScanLine(std::string_view line, bool& inComment)
{
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (!FInTag) {
            const std::size_t lt = line.find('<', pos);
            if (lt == std::string_view::npos) {
                FText.append(line.substr(pos));
                return true;
            }
            if (lt + 1 < line.size() && OpensTag(line[lt + 1])) {
                FText.append(line.substr(pos, lt - pos));
                BeginTag(inComment);
                if (FStop) {
                    return false;
                }
            } else {
                FText.append(line.substr(pos, lt + 1 - pos)); // a lone '<' is text
            }
            pos = lt + 1;
        } else if (FTag.size() < 3) {
            pos = ScanTagStart(line, pos, inComment);
            if (FStop) {
                return false;
            }
        } else {
            const std::size_t gt = line.find('>', pos);
            if (gt == std::string_view::npos) {
                FTag.append(line.substr(pos));
                return true;
            }
            FTag.append(line.substr(pos, gt - pos));
            pos = gt + 1;
            if (inComment && !EndsWithDashes(FTag)) {
                FTag += '>'; // a comment is closed only by "--" right before '>'
            } else {
                EndTag(inComment);
                if (FStop) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The first characters of a tag go one at a time: the comment test is made once, when the third
// character read from a line is stored (a stored '<', '>' or line break is not tested).
std::size_t THTMLParser::ScanTagStart(std::string_view line, std::size_t pos, bool& inComment)
{
    while (pos < line.size() && FTag.size() < 3) {
        const char c = line[pos++];
        if (c == '>') {
            EndTag(inComment); // no comment yet: fewer than three characters
            break;
        }
        FTag += c;
        if (c != '<' && FTag.size() == 3) {
            inComment = FTag == "!--";
        }
    }
    return pos;
}

} // namespace brv::engine
