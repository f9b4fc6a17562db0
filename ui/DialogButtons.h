#pragma once
// The OK button row that the program's small dialogs share.

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace brv::ui {

/// A default button "确定" that accepts the dialog, and the row that centres it.
struct TOkButtonRow
{
    QPushButton* Button;
    QHBoxLayout* Row;
};

/// Makes the OK button of dialog (object name "OKButton") in a centred row of its own.
TOkButtonRow MakeOkButtonRow(QDialog* dialog);

} // namespace brv::ui
