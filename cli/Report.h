#pragma once
// The rows and totals of a brv-cli run in the three forms: human (aligned columns, readable sizes,
// the user's language), tsv (a header line, exact byte counts, tabs, backslash escapes) and json
// (one object per line; bytes that are no UTF-8 written as \udcXX, as surrogateescape reads them).

#include <cstdint>
#include <ostream>
#include <string>

#include "batch/CommandLine.h"
#include "cli/Messages.h"

namespace brv::cli {

/// How one file came out.
enum class TRowStatus
{
    Ok,
    Failed,
    Skipped,
};

/// One file's row.
struct TRow
{
    std::string Path;         // below the run's folder; a file run: the path as given
    std::int64_t Before = -1; // bytes; -1 when not known
    std::int64_t After = -1;
    long double Ratio = 1; // After / Before, when both are known
    TRowStatus Status = TRowStatus::Ok;
    std::string Reason;      // English, for tsv and json, whatever the locale
    std::string ReasonShown; // in the user's language, for the human form
};

/// The totals of a run: the counts, and the bytes of the compressed files.
struct TTotals
{
    int Compressed = 0;
    int Failed = 0;
    int Skipped = 0;
    std::int64_t Before = 0;
    std::int64_t After = 0;
};

/// A byte count for a reader: "999 B", "1.5 KiB", "2.0 MiB".
std::string ReadableSize(std::int64_t bytes);

/// Writes the rows and totals of one run to out.
class TReport
{
public:
    TReport(std::ostream& out, batch::TOutputFormat format, const TMessages& messages, bool dryRun);
    void Header();
    void Row(const TRow& row);
    void Totals(const TTotals& totals);

private:
    std::ostream& FOut;
    batch::TOutputFormat FFormat;
    const TMessages& FMessages;
    bool FDryRun;
};

} // namespace brv::cli
