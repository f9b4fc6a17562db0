#pragma once
// One processed file as the results list shows it, and the size and ratio texts that every host
// (the window's rows and status bar, brv-cli's lines) writes the same way.
// Sizes are 64-bit byte counts; -1 means "not measured" (the file was missing or failed).

#include <cstdint>
#include <string>
#include <string_view>

namespace brv::batch {

/// One processed file: name, folder, sizes before and after, ratio, success.
struct TFileItem
{
    std::string FileName;      // the name, without its folder
    std::string FilePath;      // the folder that holds the file, without a trailing '/'
    std::int64_t OldSize = -1; // bytes before; -1 for a failed file
    std::int64_t NewSize = -1; // bytes after; -1 for a failed file
    long double Ratio = 1;     // NewSize / OldSize as measured; 1 when OldSize is 0
    bool Success = false;      // measured before and after, both sizes 0 or more
    bool Skipped = false;      // left as it was on purpose: compressing it would change the
                               // document; its sizes are both the size it has
    std::string Reason;        // why the file failed, in plain words; on success a note on how
                               // it was replaced when that was not the usual way, else empty
};

/// Builds the item of a file from its full path and the two sizes handed over for it.
TFileItem MakeFileItem(std::string_view path,
                       std::int64_t oldSize,
                       std::int64_t newSize,
                       std::string reason = {});

/// A byte count as " b", " kb" or " Mb" text: 999 b, 0.98 kb, 1.00 Mb.
std::string FormatSize(std::int64_t count);

/// A ratio as a whole percentage, an exact half going to the even neighbour: 0.125 gives "12%".
std::string FormatPercent(long double ratio);

/// The ratio column of a row: the percentage, "Skipped" for a file left as it was, or "Error"
/// for a failed file.
std::string RatioText(const TFileItem& item);

} // namespace brv::batch
