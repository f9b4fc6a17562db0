#pragma once
// The dialog shown instead of the help when the help library cannot be loaded.

#include <QDialog>

class QLabel;
class QPushButton;

namespace brv::ui {

class TLinkLabel;

/// Where the help library can be downloaded; shown in the dialog and opened by its link.
inline constexpr const char* HelpDownloadAddress = "https://packages.debian.org/bookworm/libchm1";

class THelpErrorForm : public QDialog
{
    Q_OBJECT

public:
    explicit THelpErrorForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void HTMLHelpStaticTextClick();

private:
    QPushButton* OKButton;
    QLabel* Label1;
    TLinkLabel* HTMLHelpStaticText;
    QLabel* Label3;
};

} // namespace brv::ui
