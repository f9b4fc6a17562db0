#pragma once
// The recent-entry operations' view of an editable QComboBox. Refilling the items keeps the
// edit text and fires no change signal, so a refill never switches the window's choice.

#include <QComboBox>

#include "settings/ComboList.h"

namespace brv::ui {

class TComboBoxAdapter : public settings::IComboBox
{
public:
    explicit TComboBoxAdapter(QComboBox& comboBox)
        : FComboBox(comboBox)
    {}

    int Count() const override { return FComboBox.count(); }
    std::string Item(int index) const override { return FComboBox.itemText(index).toStdString(); }
    void Clear() override;
    void Add(const std::string& item) override;
    std::string Text() const override { return FComboBox.currentText().toStdString(); }

private:
    QComboBox& FComboBox;
};

} // namespace brv::ui
