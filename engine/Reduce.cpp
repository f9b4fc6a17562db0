/*
 * Switch sets for the extra reductions, and the pass that runs them. The three switch helpers walk
 * the ExtraReductions member-pointer list, so a reduction added there is tested, cleared and maxed
 * with no change here. ApplyExtraReductions tokenizes the page once, reads its DOCTYPE mode, and
 * lets each enabled reduction rewrite the shared token list in a fixed order before joining the
 * tokens back into text.
 */
#include "engine/Reduce.h"

namespace brv::engine {

bool AnyExtraReduction(const TSwitches& switches)
{
    for (const auto member : ExtraReductions) {
        if (switches.*member) {
            return true;
        }
    }
    return false;
}

TSwitches WithoutExtraReductions(TSwitches switches)
{
    for (const auto member : ExtraReductions) {
        switches.*member = false;
    }
    return switches;
}

TSwitches WithMaxReductions(TSwitches switches)
{
    // Six of the seven switches are turned on; the Metas list is not touched.
    for (bool TSwitches::*member : {&TSwitches::RemoveWhitespaces,
                                    &TSwitches::MergeLine,
                                    &TSwitches::RemoveQuotes,
                                    &TSwitches::UseShortTags,
                                    &TSwitches::RemoveComments,
                                    &TSwitches::RemoveMetas}) {
        switches.*member = true;
    }
    switches.RemoveDocType = false; // it changes the rendering mode of standards pages
    for (const auto member : ExtraReductions) {
        switches.*member = true;
    }
    return switches;
}

std::string ApplyExtraReductions(std::string_view html, const TSwitches& switches)
{
    const bool removeQuotes = switches.RemoveQuotes;
    // With every extra reduction off, the page is copied unchanged and never tokenized.
    if (!AnyExtraReduction(switches)) {
        return std::string(html);
    }
    std::vector<TToken> tokens = Tokenize(html);
    // The mode is read before the DOCTYPE is rewritten; a rewrite never changes it.
    const TDocMode mode = PageMode(tokens);
    if (switches.ShortDocType) {
        ShortenDocType(tokens);
    }
    if (switches.DefaultAttributes) {
        ReduceDefaultAttributes(tokens);
    }
    if (switches.StyleAttributes) {
        // With RemoveQuotes, a rewritten style or class value is written bare when it can stand
        // without quotes.
        ReduceStyles(tokens, removeQuotes);
    }
    if (switches.ClassLists) {
        CollapseClassLists(tokens, removeQuotes);
    }
    if (switches.OptionalEndTags) {
        // Runs last, with the mode read before any rewrite.
        OmitEndTags(tokens, mode);
    }
    return JoinTokens(tokens);
}

} // namespace brv::engine
