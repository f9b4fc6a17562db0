#include "engine/Lines.h"

#include <cstring>

namespace brv::engine {

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // Each kind of break is looked for again only once the last one found is passed, so that
    // both searches stay single runs over the text whichever breaks a file uses.
    const auto next = [end](const char* from, char c) {
        const void* at =
            from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
        return at != nullptr ? static_cast<const char*>(at) : end;
    };
    const char* cr = next(begin, '\r');
    const char* lf = next(begin, '\n');
    const char* start = begin;
    while (start < end) {
        if (cr < start) {
            cr = next(start, '\r');
        }
        if (lf < start) {
            lf = next(start, '\n');
        }
        const char* brk = cr < lf ? cr : lf;
        lines.emplace_back(start, static_cast<std::size_t>(brk - start));
        if (brk == end) {
            break;
        }
        start = brk + 1;
        if (*brk == '\r' && start < end && *start == '\n') {
            ++start; // CR LF is one break
        }
    }
    return lines;
}

} // namespace brv::engine
