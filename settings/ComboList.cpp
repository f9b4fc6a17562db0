#include "settings/ComboList.h"

#include <algorithm>

namespace brv::settings {

bool IsBlank(const std::string& value)
{
    return std::all_of(
        value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

void GetComboList(const IComboBox& comboBox, TComboList& list)
{
    const int count = comboBox.Count();
    for (int slot = 1; slot <= ComboListSize; ++slot) {
        list[slot] = slot > count ? std::string() : comboBox.Item(slot - 1);
    }
}

void SetComboList(IComboBox& comboBox, const TComboList& list)
{
    comboBox.Clear();
    for (const std::string& entry : list.Slots) {
        if (!IsBlank(entry)) {
            comboBox.Add(entry); // untrimmed: the entry is shown as it was entered
        }
    }
}

int FindComboListItem(const TComboList& list, const std::string& value)
{
    for (int slot = 1; slot <= ComboListSize; ++slot) {
        if (list[slot] == value) {
            return slot;
        }
    }
    return -1;
}

void ShiftComboList(TComboList& list, int first, int last)
{
    // Slots outside 1..8 do not exist; a shift never writes past the last slot.
    first = std::max(first, 1);
    last = std::min(last, ComboListSize - 1);
    for (int slot = last; slot >= first; --slot) {
        list[slot + 1] = list[slot];
    }
}

void AddComboListItem(TComboList& list, const std::string& value)
{
    if (IsBlank(value)) {
        return;
    }
    const int found = FindComboListItem(list, value);
    if (found == -1) {
        ShiftComboList(list, 1, ComboListSize - 1); // the oldest entry drops out
    } else {
        ShiftComboList(list, 1, found - 1); // the entries above the match close its gap
    }
    list[1] = value;
}

} // namespace brv::settings
