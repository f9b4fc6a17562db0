#pragma once
// Recent-entry lists: eight slots, slot 1 the most recent. Slots are numbered 1 to 8 in every
// operation; Slots[0] holds slot 1. An empty string is an empty slot.

#include <array>
#include <string>

namespace brv::settings {

/// Number of slots of every recent-entry list.
constexpr int ComboListSize = 8;

/// Eight recent entries, slot 1 the most recent.
struct TComboList
{
    std::array<std::string, 8> Slots;
    std::string& operator[](int slot) { return Slots[static_cast<std::size_t>(slot - 1)]; }
    const std::string& operator[](int slot) const
    {
        return Slots[static_cast<std::size_t>(slot - 1)];
    }
    bool operator==(const TComboList&) const = default;
};

/// What the list operations need of a combo box; the window implements it over Qt.
class IComboBox
{
public:
    virtual ~IComboBox() = default;
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0; // 0-based
    virtual void Clear() = 0;                      // keeps the edit text
    virtual void Add(const std::string& item) = 0;
    virtual std::string Text() const = 0;
};

/// list <- the combo box's first eight items.
void GetComboList(const IComboBox& comboBox, TComboList& list);

/// The combo box's items <- the non-blank entries of the list, in slot order.
void SetComboList(IComboBox& comboBox, const TComboList& list);

/// The first slot (1 to 8) whose entry equals value byte for byte, or -1.
int FindComboListItem(const TComboList& list, const std::string& value);

/// Moves the entries of slots first..last one slot toward the end.
void ShiftComboList(TComboList& list, int first, int last);

/// Puts value into slot 1 with move-to-front; blank values are ignored.
void AddComboListItem(TComboList& list, const std::string& value);

} // namespace brv::settings
