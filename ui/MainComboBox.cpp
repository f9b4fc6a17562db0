#include "ui/MainComboBox.h"

#include <QSignalBlocker>

namespace brv::ui {

void TComboBoxAdapter::Clear()
{
    const QSignalBlocker blocker(FComboBox);
    const QString text = FComboBox.currentText();
    FComboBox.clear();
    FComboBox.setEditText(text);
}

void TComboBoxAdapter::Add(const std::string& item)
{
    // Adding the first item would make it current and replace the edit text.
    const QSignalBlocker blocker(FComboBox);
    const QString text = FComboBox.currentText();
    FComboBox.addItem(QString::fromStdString(item));
    FComboBox.setCurrentIndex(-1);
    FComboBox.setEditText(text);
}

} // namespace brv::ui
