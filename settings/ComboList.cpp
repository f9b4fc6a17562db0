#include "settings/ComboList.h"

#include <algorithm>

#include "text/Ascii.h"

namespace brv::settings {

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
        if (!text::IsOnlyControls(entry)) {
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
    if (text::IsOnlyControls(value)) {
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
