#pragma once
// One processed file as the results list shows it: its sizes, and why it failed or was left as
// it was, as values that each host words in its own language. Sizes are 64-bit byte counts; -1
// means "not measured" (the file was missing or failed).

#include <cstdint>
#include <string>
#include <string_view>

#include "batch/Files.h"
#include "verify/Verify.h"

namespace brv::batch {

/// What was being done with a file when it failed.
enum class TStage
{
    None,     // no failure
    List,     // listing the folder that holds it: Error says why
    Read,     // reading it: Error
    Content,  // it holds NUL bytes: UTF-16 or binary, not 8-bit text; left untouched
    Optimize, // the engine gave up on it: Detail holds what it said
    Backup,   // copying it to the backup folder: Error; left untouched
    Manifest, // listing its copy in the backup folder's manifest: Error; left untouched
    Write,    // writing the result, or putting a copy back: Error
    Copy,     // a restore's backup copy: Error NotFound when it is gone, Changed when damaged
    Other,    // anything else, out of memory say: Detail holds what was said, if anything
};

/// A file's failure: the stage, the system's error and, from a library, its own words.
struct TFileFailure
{
    TStage Stage = TStage::None;
    TFileError Error = TFileError::None;
    std::string Detail;
    bool operator==(const TFileFailure&) const = default;
};

/// Why a file was left as it was on purpose; such a row is no failure.
enum class TLeftReason
{
    None,
    Check,           // compressing it would change the document: Difference says where
    SameFile,        // the file was listed before under another name: SameAs names it
    ChangedSinceRun, // a restore: the file changed after the run, so its copy stays where it is
};

/// What a successful row adds to its sizes.
enum class TFileNote
{
    None,
    ReplacedInPlace, // written over the file itself: its folder takes no new file
    DeletedSinceRun, // a restore made the file again
    AlreadyAsBefore, // a restore found the file as it was before the run
};

/// One processed file: name, folder, sizes before and after, ratio, success, and why.
struct TFileItem
{
    std::string FileName;      // the name, without its folder
    std::string FilePath;      // the folder that holds the file, without a trailing '/'
    std::int64_t OldSize = -1; // bytes before; -1 for a failed file
    std::int64_t NewSize = -1; // bytes after; -1 for a failed file
    long double Ratio = 1;     // NewSize / OldSize as measured; 1 when OldSize is 0
    bool Success = false;      // measured before and after, both sizes 0 or more
    bool Skipped = false;      // left as it was on purpose (Left says why); its sizes are both
                               // the size it has
    TFileFailure Failure;      // why a file that is neither a success nor skipped failed
    TLeftReason Left = TLeftReason::None;
    verify::TDifference Difference; // what the check found, for TLeftReason::Check
    std::string SameAs;             // the first name of the file, for TLeftReason::SameFile
    TFileNote Note = TFileNote::None;
};

/// Builds the item of a file from its full path and the two sizes handed over for it; a size
/// below 0 makes it a failed item.
TFileItem MakeFileItem(std::string_view path, std::int64_t oldSize, std::int64_t newSize);

/// The item of a file that failed as failure says.
TFileItem FailedItem(std::string_view path, TFileFailure failure);

/// The item of a file left as it was, with the size it has.
TFileItem LeftItem(std::string_view path, std::int64_t size, TLeftReason why);

/// A byte count as " b", " kb" or " Mb" text: 999 b, 0.98 kb, 1.00 Mb.
std::string FormatSize(std::int64_t count);

/// A ratio as a whole percentage, an exact half going to the even neighbour: 0.125 gives "12%".
std::string FormatPercent(long double ratio);

} // namespace brv::batch
