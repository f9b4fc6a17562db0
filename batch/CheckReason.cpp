// The words of a row whose page the document check left as it was.

#include "batch/Run.h"

namespace brv::batch {

namespace {

// A side of a difference in quotes, or "nothing" where that side has ended.
std::string Quoted(const std::string& side)
{
    return side.empty() ? std::string("nothing") : '"' + side + '"';
}

std::string Change(const verify::TDifference& d)
{
    const std::string sides = Quoted(d.Before) + " -> " + Quoted(d.After);
    switch (d.Kind) {
    case verify::TDifferenceKind::Mode:
        return "would change: rendering mode " + d.Before + " -> " + d.After;
    case verify::TDifferenceKind::Encoding:
        return "would change: declared encoding " + d.Before + " -> " + d.After;
    case verify::TDifferenceKind::Element:
        return "would change: element at " + d.Path + ": " + sides;
    case verify::TDifferenceKind::Attribute:
        return "would change: attribute at " + d.Path + ": " + sides;
    case verify::TDifferenceKind::Text:
        return "would change: text at " + d.Path + ": " + sides;
    case verify::TDifferenceKind::Comment:
        return "would change: comment at " + d.Path + ": " + sides;
    case verify::TDifferenceKind::Nesting:
        return "not checked: elements nested " + d.Before + " deep";
    case verify::TDifferenceKind::Size:
        return "not checked: " + d.Before + " bytes, too large to parse";
    case verify::TDifferenceKind::None:
        break;
    }
    return {};
}

} // namespace

std::string CheckReason(const verify::TCheckResult& check)
{
    return "left as it was: " + Change(check.Difference);
}

} // namespace brv::batch
