/*
 * Tests an eight-slot list of recent values and how it moves to and from a combo box.
 * AddComboListItem puts a value in front and shifts only the slots above its old place.
 * FindComboListItem returns a slot number counted from 1. ShiftComboList copies a range of slots
 * one place toward the end. GetComboList and SetComboList copy entries between the list and an
 * IComboBox, whose edit text they leave alone.
 */
#include "settings/ComboList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brv::settings {
namespace {

// A combo box with an item list and an edit text that clearing the items leaves alone.
class TFakeComboBox : public IComboBox
{
public:
    std::vector<std::string> Items;
    std::string EditText;

    int Count() const override { return static_cast<int>(Items.size()); }
    // at() throws for an index outside Items instead of reading past the vector.
    std::string Item(int index) const override { return Items.at(static_cast<std::size_t>(index)); }
    // Clear empties only Items, so EditText outlives SetComboList, as the tests below check.
    void Clear() override { Items.clear(); }
    void Add(const std::string& item) override { Items.push_back(item); }
    std::string Text() const override { return EditText; }
};

// Fills slots from the first and leaves the rest empty. Slots.at throws if given more entries than
// there are slots.
TComboList List(std::vector<std::string> entries)
{
    TComboList list;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list.Slots.at(i) = entries[i];
    }
    return list;
}

const TComboList Full = List({"a", "b", "c", "d", "e", "f", "g", "h"});

struct TAddCase
{
    const char* Name;
    TComboList Before;
    std::string Value;
    TComboList Expected;
};

// Matching is exact, so a leading space or a change of case makes a new entry. Values of only
// spaces, tabs or bytes below 0x20 are ignored, but 0xA0 counts. Empty slots move like entries:
// adding "y" from slot 3 of {x, "", y, w} shifts only slots 1 and 2, giving {y, x, "", w}.
const TAddCase AddCases[] = {
    {"NewValueDropsOldest", Full, "z", List({"z", "a", "b", "c", "d", "e", "f", "g"})},
    {"ValueInSlot5MovesToFront", Full, "e", List({"e", "a", "b", "c", "d", "f", "g", "h"})},
    {"ValueInSlot8MovesToFront", Full, "h", List({"h", "a", "b", "c", "d", "e", "f", "g"})},
    {"ValueInSlot1ChangesNothing", Full, "a", Full},
    {"EmptyValueIgnored", Full, "", Full},
    {"SpacesIgnored", Full, "   ", Full},
    {"TabIgnored", Full, "\t", Full},
    {"ControlBytesIgnored", Full, "\x01\x1f ", Full},
    {"LeadingSpaceIsAnotherEntry",
     List({"x", "c:\\web"}),
     " c:\\web",
     List({" c:\\web", "x", "c:\\web"})},
    {"CaseIsKept",
     List({"C:\\Web\\a.htm"}),
     "C:\\WEB\\A.HTM",
     List({"C:\\WEB\\A.HTM", "C:\\Web\\a.htm"})},
    {"GapsMoveAlong", List({"x", "", "y"}), "z", List({"z", "x", "", "y"})},
    {"EmptyListTakesValue", TComboList{}, "x", List({"x"})},
    {"ValueBelowGapClosesNoGapBelowIt", List({"x", "", "y", "w"}), "y", List({"y", "x", "", "w"})},
    {"HighByteIsNotBlank", Full, "\xA0", List({"\xA0", "a", "b", "c", "d", "e", "f", "g"})},
};

TEST(AddComboListItem, MovesToFrontWithinEightSlots)
{
    for (const TAddCase& c : AddCases) {
        SCOPED_TRACE(c.Name);
        TComboList list = c.Before;
        AddComboListItem(list, c.Value);
        EXPECT_EQ(list, c.Expected);
    }
}

// "x" is in slots 2 and 6, and the first one wins. "" finds slot 3, and Full, which has no empty
// slot, gives -1.
TEST(FindComboListItem, FirstExactMatchOrMinusOne)
{
    const TComboList list = List({"a", "x", "", "b", "", "x", "c", "d"});
    EXPECT_EQ(FindComboListItem(list, "x"), 2);
    EXPECT_EQ(FindComboListItem(list, "d"), 8);
    EXPECT_EQ(FindComboListItem(list, "X"), -1);
    EXPECT_EQ(FindComboListItem(list, " x"), -1);
    EXPECT_EQ(FindComboListItem(list, ""), 3); // an empty value finds the first empty slot
    EXPECT_EQ(FindComboListItem(Full, ""), -1);
}

TEST(ShiftComboList, CopiesTowardTheEndAndKeepsFirst)
{
    TComboList list = Full;
    // Slots 2 to 4 are copied into 3 to 5 starting from the end. Slot 5's "e" is lost, and slot 2
    // keeps "b".
    ShiftComboList(list, 2, 4);
    EXPECT_EQ(list, List({"a", "b", "b", "c", "d", "f", "g", "h"}));

    list = Full;
    ShiftComboList(list, 3, 2); // Last before First: nothing moves
    EXPECT_EQ(list, Full);

    list = Full;
    // Shifting slots 1 to 7 loses slot 8's "h" and leaves "a" in both slots 1 and 2.
    ShiftComboList(list, 1, 7);
    EXPECT_EQ(list, List({"a", "a", "b", "c", "d", "e", "f", "g"}));
}

TEST(SetComboList, ShowsNonBlankEntriesInSlotOrderAndKeepsEditText)
{
    TFakeComboBox box;
    box.Items = {"old 1", "old 2"};
    box.EditText = "typed but never run";
    // Empty and white-space-only slots are skipped, while " lead", which has text after its space,
    // is shown.
    SetComboList(box, List({"z", "x", "", "   ", "y", "\t", " lead", ""}));
    EXPECT_EQ(box.Items, (std::vector<std::string>{"z", "x", "y", " lead"}));
    EXPECT_EQ(box.Text(), "typed but never run");

    SetComboList(box, TComboList{});
    EXPECT_TRUE(box.Items.empty());
    EXPECT_EQ(box.Text(), "typed but never run");
}

TEST(GetComboList, TakesAtMostEightItemsAndEmptiesTheRest)
{
    TFakeComboBox box;
    box.Items = {"p", "q", " r"};
    TComboList list = Full;
    // Every slot is overwritten, so the three items replace Full and slots 4 to 8 come back empty.
    // In the second call the ninth item is dropped.
    GetComboList(box, list);
    EXPECT_EQ(list, List({"p", "q", " r"}));

    box.Items = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    GetComboList(box, list);
    EXPECT_EQ(list, List({"1", "2", "3", "4", "5", "6", "7", "8"}));
}

// A run's round trip: the box's items, its text in front, the box refilled.
TEST(ComboList, RunPutsTextInFrontAndRefillsTheBox)
{
    TFakeComboBox box;
    box.Items = {"x", "y"};
    box.EditText = "y";
    TComboList list;
    GetComboList(box, list);
    // Adding the edit text "y", already in slot 2, moves it in front of "x".
    AddComboListItem(list, box.Text());
    SetComboList(box, list);
    EXPECT_EQ(box.Items, (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(box.Text(), "y");
}

} // namespace
} // namespace brv::settings
