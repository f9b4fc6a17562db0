#include "engine/TagScan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/HTMLTools.h"
#include "engine/Optimize.h"

namespace brv::engine {

namespace {

// The preserved blocks, each with the tag that opens and the tag that closes it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> PreservedBlockTags = {{
    {"PRE", "/PRE"},
    {"TEXTAREA", "/TEXTAREA"},
    {"SCRIPT", "/SCRIPT"},
    {"STYLE", "/STYLE"},
    {"CFMAIL", "/CFMAIL"},
}};

// Every tag name that means something to the handler, in a small open-addressing table.
class TTagTable
{
public:
    TTagTable()
    {
        for (const std::string_view name : InlineObjectTags) {
            Slot(name).InlineObject = true;
        }
        for (const std::string_view name : BlockTags) {
            Slot(name).Block = true;
        }
        for (const auto& [longName, shortName] : ShortTags) {
            Slot(longName).ShortName = shortName;
        }
        for (std::size_t i = 0; i < PreservedBlockTags.size(); ++i) {
            TTagInfo& open = Slot(PreservedBlockTags[i].first);
            open.PreservedBlock = static_cast<int>(i);
            open.OpensBlock = true;
            Slot(PreservedBlockTags[i].second).PreservedBlock = static_cast<int>(i);
        }
        Slot("!DOCTYPE").DocType = true;
        Slot("META").Meta = true;
    }

    // The entry of a tag name as written (any case), or nullptr for a name of no meaning.
    const TTagInfo* Find(std::string_view name) const
    {
        if (name.empty() || name.size() > MaxName) {
            return nullptr;
        }
        const TKey key = KeyOf(name);
        for (std::size_t h = Hash(key);; h = (h + 1) % Size) {
            const TSlot& slot = FSlots[h];
            if (slot.Info.Name.empty()) {
                return nullptr;
            }
            if (slot.Key == key) {
                return &slot.Info;
            }
        }
    }

private:
    static constexpr std::size_t Size = 256;
    static constexpr std::size_t MaxName = 15;

    // A name of up to 15 bytes, upper case and padded with NUL bytes, with its length: two
    // compares of whole words instead of a string compare.
    struct TKey
    {
        std::uint64_t Low = 0;
        std::uint64_t High = 0;
        bool operator==(const TKey&) const = default;
    };

    struct TSlot
    {
        TKey Key;
        TTagInfo Info;
    };

    // Built in registers: bytes stored one by one and read back as words would stall the load.
    static TKey KeyOf(std::string_view name)
    {
        TKey key;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto byte =
                static_cast<std::uint64_t>(static_cast<unsigned char>(text::ToUpperAscii(name[i])));
            (i < 8 ? key.Low : key.High) |= byte << (8 * (i % 8));
        }
        key.High |= static_cast<std::uint64_t>(name.size()) << 56;
        return key;
    }

    static std::size_t Hash(const TKey& key)
    {
        const std::uint64_t mixed =
            (key.Low ^ (key.High * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::size_t>(mixed >> 56) % Size;
    }

    TTagInfo& Slot(std::string_view name)
    {
        const TKey key = KeyOf(name);
        for (std::size_t h = Hash(key);; h = (h + 1) % Size) {
            TSlot& slot = FSlots[h];
            if (slot.Info.Name.empty()) {
                slot.Key = key;
                slot.Info.Name = name;
                return slot.Info;
            }
            if (slot.Key == key) {
                return slot.Info;
            }
        }
    }

    std::array<TSlot, Size> FSlots{};
};

const TTagTable TagTable;

} // namespace

const TTagInfo* FindTagInfo(std::string_view name)
{
    return TagTable.Find(name);
}

} // namespace brv::engine
