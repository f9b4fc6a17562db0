#pragma once
// The About dialog: the program's icon, name, version, the maker's notice and a link to the
// maker's home page.

#include <QDialog>

class QLabel;
class QPushButton;

namespace brv::ui {

class TLinkLabel;
class TXPGroupBox;

/// The maker's home page, with a query tag that names this product.
inline constexpr const char* HomePageAddress = "https://www.example.com/?from=brevitor";

class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private slots:
    void HomePageStaticTextClick();

private:
    void FormCreate();
    void FormActivate();

    QPushButton* OKButton;
    TXPGroupBox* Panel1;
    QLabel* IconImage;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Notice;
    TLinkLabel* HomePageStaticText;
};

/// Shows a new modal About dialog and destroys it when it closes.
void ShowAboutForm(QWidget* parent);

} // namespace brv::ui
