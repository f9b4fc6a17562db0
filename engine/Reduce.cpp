#include "engine/Reduce.h"

namespace brv::engine {

std::string
ApplyExtraReductions(std::string_view html, const TExtraSwitches& switches, bool removeQuotes)
{
    if (!switches.Any()) {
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
        ReduceStyles(tokens, removeQuotes);
    }
    if (switches.ClassLists) {
        CollapseClassLists(tokens, removeQuotes);
    }
    if (switches.OptionalEndTags) {
        OmitEndTags(tokens, mode);
    }
    return JoinTokens(tokens);
}

} // namespace brv::engine
