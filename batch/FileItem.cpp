#include "batch/FileItem.h"

#include <cmath>

namespace brv::batch {

TFileItem MakeFileItem(std::string_view path, std::int64_t oldSize, std::int64_t newSize)
{
    TFileItem item;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        item.FileName = std::string(path);
    } else {
        item.FileName = std::string(path.substr(slash + 1));
        // the folder keeps its own '/' only when it is the root
        item.FilePath = std::string(path.substr(0, slash == 0 ? 1 : slash));
    }
    item.OldSize = oldSize;
    item.NewSize = newSize;
    item.Ratio =
        oldSize != 0 ? static_cast<long double>(newSize) / static_cast<long double>(oldSize) : 1.0L;
    item.Success = oldSize >= 0 && newSize >= 0;
    if (!item.Success) {
        item.OldSize = -1;
        item.NewSize = -1;
    }
    return item;
}

TFileItem FailedItem(std::string_view path, TFileFailure failure)
{
    TFileItem item = MakeFileItem(path, -1, -1);
    item.Failure = std::move(failure);
    return item;
}

TFileItem LeftItem(std::string_view path, std::int64_t size, TLeftReason why)
{
    TFileItem item = MakeFileItem(path, size, size);
    item.Success = false;
    item.Skipped = true;
    item.Left = why;
    return item;
}

namespace {

// count / unit with two decimals, the exact quotient rounded at the second decimal, halves up
std::string FixedTwo(std::int64_t count, std::int64_t unit)
{
    std::int64_t whole = count / unit;
    std::int64_t hundredths = (count % unit * 100 + unit / 2) / unit;
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    return std::to_string(whole) + (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
}

} // namespace

std::string FormatSize(std::int64_t count)
{
    if (count < 1000) {
        return std::to_string(count) + " b";
    }
    if (count < 1000000) {
        return FixedTwo(count, 1024) + " kb";
    }
    return FixedTwo(count, 1048576) + " Mb";
}

std::string FormatPercent(long double ratio)
{
    // nearbyint rounds in the default mode, where an exact half goes to the even neighbour
    return std::to_string(static_cast<long long>(std::nearbyint(ratio * 100.0L))) + "%";
}

} // namespace brv::batch
