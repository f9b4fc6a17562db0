#pragma once
// The optimizer: rewrites the text runs and tags that the scanner delivers and collects the
// result in one output text with LF line breaks.
//
// Public surface relied on by the batch run, brv-cli and the fuzzers (keep it stable):
//   THTMLOptimizer optimizer;
//   optimizer.RemoveWhitespaces = ...; (the seven switches) optimizer.Metas = "...";
//   optimizer.Lines = lines;           // std::span<const std::string_view>, not owned
//   optimizer.Parse();
//   optimizer.Output[0]                // the whole output text

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brv::engine {

class THTMLOptimizer
{
public:
    THTMLOptimizer();
    virtual ~THTMLOptimizer();

    bool RemoveWhitespaces = false;
    bool MergeLine = false;
    bool RemoveQuotes = false;
    bool UseShortTags = false;
    bool RemoveComments = false;
    bool RemoveMetas = false;
    bool RemoveDocType = false;
    std::string Metas;

    std::span<const std::string_view> Lines;
    std::vector<std::string> Output;

    /// Optimizes all of Lines; afterwards Output holds exactly one item, the whole result.
    void Parse();
};

} // namespace brv::engine
