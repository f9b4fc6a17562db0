#include "cli/Report.h"

#include <cstdio>

#include "batch/FileItem.h"

namespace brv::cli {

namespace {

// Widths in terminal columns; the human header and rows pad to them so that the file names line
// up.
constexpr int SizeWidth = 10;
constexpr int RatioWidth = 7;

// The columns text takes on a terminal: a character of three or four UTF-8 bytes (CJK) takes two.
int Columns(std::string_view text)
{
    // An ASCII byte counts one, a lead byte of a three- or four-byte sequence counts two, and a
    // continuation byte counts nothing. For example, "文件" (six bytes) counts four.
    int columns = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ++columns;
        } else if (byte >= 0xE0) {
            columns += 2;
        }
    }
    return columns;
}

std::string PadLeft(std::string_view text, int width)
{
    // Text wider than the column is not cut: the pad drops to zero and the row simply runs wider.
    const int pad = width - Columns(text);
    return std::string(pad > 0 ? static_cast<std::size_t>(pad) : 0, ' ') + std::string(text);
}

std::string Fixed(long double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.*Lf", decimals, value);
    return text;
}

std::string TsvField(std::string_view text)
{
    // A backslash is doubled, so a name holding a backslash and a t (written a\\t) stays apart
    // from one holding a tab (written a\t).
    std::string field;
    for (const char c : text) {
        switch (c) {
        case '\\':
            field += "\\\\";
            break;
        case '\t':
            field += "\\t";
            break;
        case '\n':
            field += "\\n";
            break;
        case '\r':
            field += "\\r";
            break;
        default:
            field += c;
        }
    }
    // the totals line starts with '#'; no row does
    return field.starts_with('#') ? "\\" + field : field;
}

// The length of the UTF-8 sequence at text[i], or 0 when the bytes there are no valid one.
std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    // Lead bytes 0x80 to 0xC1 and 0xF5 and up give 0: continuation bytes cannot start a sequence,
    // and 0xC0 and 0xC1 could only start an overlong one.
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // no overlong forms, no surrogates, nothing past U+10FFFF
    if ((lead == 0xE0 && at(i + 1) < 0xA0) || (lead == 0xED && at(i + 1) >= 0xA0) ||
        (lead == 0xF0 && at(i + 1) < 0x90) || (lead == 0xF4 && at(i + 1) >= 0x90)) {
        return 0;
    }
    return length;
}

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    char escape[8];
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            std::snprintf(escape, sizeof(escape), "\\udc%02x", byte);
            json += escape;
            ++i;
        } else if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
            json += escape;
            ++i;
        } else {
            json.append(text.substr(i, length));
            i += length;
        }
    }
    return json + "\"";
}

std::string JsonNumber(std::int64_t value)
{
    // A negative count is the row's mark for an unknown size, and it is written as null.
    return value < 0 ? "null" : std::to_string(value);
}

std::string_view StatusName(TRowStatus status)
{
    switch (status) {
    case TRowStatus::Ok:
        return "ok";
    case TRowStatus::Failed:
        return "failed";
    case TRowStatus::Skipped:
        return "skipped";
    }
    return {};
}

std::string Percent(std::int64_t before, std::int64_t after)
{
    // With nothing compressed the ratio is 1, which avoids dividing by zero.
    return batch::FormatPercent(
        before == 0 ? 1.0L : static_cast<long double>(after) / static_cast<long double>(before));
}

} // namespace

std::string ReadableSize(std::int64_t bytes)
{
    // Counts under 1024 are exact. Larger counts get one decimal in the largest unit that keeps
    // the value under 1024, up to TiB: 1536 gives 1.5 KiB, 3145728 gives 3.0 MiB, and anything
    // past 1024 TiB stays in TiB.
    if (bytes < 1024) {
        return std::to_string(bytes) + " B";
    }
    const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
    long double value = static_cast<long double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return Fixed(value, 1) + " " + units[unit];
}

// Out and messages are held by reference, so both must outlive the report.
TReport::TReport(std::ostream& out,
                 batch::TOutputFormat format,
                 const TMessages& messages,
                 bool dryRun)
    : FOut(out)
    , FFormat(format)
    , FMessages(messages)
    , FDryRun(dryRun)
{}

void TReport::Header()
{
    switch (FFormat) {
    case batch::TOutputFormat::Human:
        FOut << PadLeft(FMessages.HeaderBefore(), SizeWidth) << "  "
             << PadLeft(FMessages.HeaderAfter(), SizeWidth) << "  "
             << PadLeft(FMessages.HeaderRatio(), RatioWidth) << "  " << FMessages.HeaderFile()
             << '\n';
        break;
    case batch::TOutputFormat::Tsv:
        FOut << "path\tbefore\tafter\tratio\tstatus\treason\n";
        break;
    case batch::TOutputFormat::Json:
        break;
    }
    FOut << std::flush;
}

void TReport::Row(const TRow& row)
{
    // The ratio is written only when both sizes are known, since only then does TRow's Ratio hold
    // After / Before.
    const bool sized = row.Before >= 0 && row.After >= 0;
    switch (FFormat) {
    case batch::TOutputFormat::Human: {
        // A failed or skipped row shows the word for Error or Skipped in the ratio column instead
        // of a percentage.
        const std::string_view ratio = row.Status == TRowStatus::Ok       ? std::string_view()
                                       : row.Status == TRowStatus::Failed ? FMessages.Error()
                                                                          : FMessages.Skipped();
        FOut << PadLeft(row.Before >= 0 ? ReadableSize(row.Before) : "-", SizeWidth) << "  "
             << PadLeft(row.After >= 0 ? ReadableSize(row.After) : "-", SizeWidth) << "  "
             << PadLeft(ratio.empty() ? batch::FormatPercent(row.Ratio) : std::string(ratio),
                        RatioWidth)
             << "  " << Printable(row.Path);
        if (!row.ReasonShown.empty()) {
            FOut << "  (" << Printable(row.ReasonShown) << ')';
        }
        FOut << '\n';
        break;
    }
    case batch::TOutputFormat::Tsv:
        // Tsv and json take the English Reason and exact byte counts. An unknown size is an empty
        // field in tsv and null in json, and a ratio of 0.5 is written as 0.5000.
        FOut << TsvField(row.Path) << '\t' << (row.Before >= 0 ? std::to_string(row.Before) : "")
             << '\t' << (row.After >= 0 ? std::to_string(row.After) : "") << '\t'
             << (sized ? Fixed(row.Ratio, 4) : "") << '\t' << StatusName(row.Status) << '\t'
             << TsvField(row.Reason) << '\n';
        break;
    case batch::TOutputFormat::Json:
        FOut << "{\"path\":" << JsonString(row.Path) << ",\"before\":" << JsonNumber(row.Before)
             << ",\"after\":" << JsonNumber(row.After)
             << ",\"ratio\":" << (sized ? Fixed(row.Ratio, 4) : "null") << ",\"status\":\""
             << StatusName(row.Status) << "\",\"reason\":" << JsonString(row.Reason) << "}\n";
        break;
    }
    FOut << std::flush;
}

void TReport::Totals(const TTotals& t)
{
    switch (FFormat) {
    case batch::TOutputFormat::Human:
        FOut << FMessages.Totals(t.Compressed,
                                 t.Failed,
                                 t.Skipped,
                                 ReadableSize(t.Before),
                                 ReadableSize(t.After),
                                 Percent(t.Before, t.After),
                                 FDryRun)
             << '\n';
        break;
    case batch::TOutputFormat::Tsv:
        FOut << "#totals\tcompressed=" << t.Compressed << "\tfailed=" << t.Failed
             << "\tskipped=" << t.Skipped << "\tbefore=" << t.Before << "\tafter=" << t.After
             << "\tdry-run=" << (FDryRun ? 1 : 0) << '\n';
        break;
    case batch::TOutputFormat::Json:
        FOut << "{\"totals\":{\"compressed\":" << t.Compressed << ",\"failed\":" << t.Failed
             << ",\"skipped\":" << t.Skipped << ",\"before\":" << t.Before
             << ",\"after\":" << t.After << ",\"dry_run\":" << (FDryRun ? "true" : "false")
             << "}}\n";
        break;
    }
    FOut << std::flush;
}

} // namespace brv::cli
