#pragma once
// The options dialog: the seven reductions and the META names to remove, the more reductions, the
// backup and check switches, and the window's language.
// It edits ProgramOptions in memory only; the main window stores the record when it closes.

#include <string_view>
#include <utility>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace brv::ui {

class TXPGroupBox;

class TOptionsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OKButtonClick();

private:
    void FormShow();

    static const std::pair<QCheckBox * TOptionsForm::*, std::string_view> SwitchBoxes[14];

    QPushButton* OKButton;
    QPushButton* CancelButton;
    TXPGroupBox* OptimizerGroupBox;
    QCheckBox* LinesCheckBox;
    QCheckBox* SpaceCheckBox;
    QCheckBox* QuotesCheckBox;
    QCheckBox* ShortTagsCheckBox;
    QCheckBox* CommentsCheckBox;
    QCheckBox* DocTypeCheckBox;
    QCheckBox* MetasCheckBox;
    QLineEdit* MetasEdit;
    TXPGroupBox* MoreGroupBox;
    QCheckBox* ShortDocTypeCheckBox;
    QCheckBox* DefaultAttributesCheckBox;
    QCheckBox* OptionalEndTagsCheckBox;
    QCheckBox* StyleAttributesCheckBox;
    QCheckBox* ClassListsCheckBox;
    TXPGroupBox* OtherGroupBox;
    QCheckBox* BackupCheckBox;
    QCheckBox* VerifyCheckBox;
    QComboBox* LanguageComboBox;
};

/// Shows a new modal options dialog; true when the user confirmed and the record was changed.
bool ExecuteOptionsForm(QWidget* parent);

} // namespace brv::ui
