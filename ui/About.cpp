#include "ui/About.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/AppIcon.h"
#include "ui/DialogButtons.h"
#include "ui/LinkLabel.h"
#include "ui/Shell.h"
#include "ui/XPCtrls.h"

namespace brv::ui {

namespace {

// Only the WindowText role is overridden, so the label's text is black whatever the style's
// palette says, while its other colours still come from the style.
void MakeBlack(QLabel* label)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colors);
}

// The font is taken by value, so the caller's font stays as it was and only the returned copy is
// bold.
QFont BoldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("关于"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Panel1 = new TXPGroupBox(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    IconImage = new QLabel(Panel1);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    IconImage->setPixmap(ProgramIcon().pixmap(32, 32));
    IconImage->setFixedSize(32, 32);
    IconImage->setAlignment(Qt::AlignCenter);

    ProductName = new QLabel(Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont productFont;
    // Qt uses the first of these families that is installed, so the name keeps a serif face on
    // systems that lack the first one.
    productFont.setFamilies({QStringLiteral("Times New Roman"),
                             QStringLiteral("Liberation Serif"),
                             QStringLiteral("DejaVu Serif"),
                             QStringLiteral("Noto Serif CJK SC")});
    productFont.setPixelSize(21);
    productFont.setBold(true);
    ProductName->setFont(productFont);
    MakeBlack(ProductName);

    Version = new QLabel(tr("版本 1.14"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setFont(BoldFont(ProgramFont()));
    MakeBlack(Version);

    Notice = new QLabel(tr("版权所有 (C) Brevitor 开发组"), Panel1);
    Notice->setObjectName(QStringLiteral("Notice"));
    MakeBlack(Notice);

    HomePageStaticText = new TLinkLabel(QString(), Panel1);
    HomePageStaticText->setObjectName(QStringLiteral("HomePageStaticText"));
    HomePageStaticText->SetLinkColor(NavyLinkColor);
    // A Maximum horizontal policy keeps the link from growing wider than its text when the layout
    // has spare room.
    HomePageStaticText->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(HomePageStaticText, &TLinkLabel::clicked, this, &TAboutForm::HomePageStaticTextClick);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(Version);
    texts->addWidget(Notice);
    texts->addWidget(HomePageStaticText);
    auto* panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(8, 12, 12, 10);
    panelLayout->setHorizontalSpacing(8);
    panelLayout->addWidget(IconImage, 0, 0, 2, 1, Qt::AlignTop);
    panelLayout->addWidget(ProductName, 0, 1);
    panelLayout->addLayout(texts, 1, 1);
    panelLayout->setColumnStretch(1, 1);

    const TOkButtonRow ok = MakeOkButtonRow(this);
    OKButton = ok.Button;
    QHBoxLayout* buttons = ok.Row;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    // The panel's minimum width sets the dialog's width floor. SetFixedSize then locks the window
    // to its layout's size hint, so the user cannot resize it.
    Panel1->setMinimumWidth(317);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    OKButton->setFocus();

    // This must run after every widget above exists, because FormCreate writes into ProductName
    // and HomePageStaticText.
    FormCreate();
}

void TAboutForm::FormCreate()
{
    ProductName->setText(QStringLiteral("Brevitor"));
    HomePageStaticText->setText(tr("Brevitor 网站   "));
}

void TAboutForm::FormActivate()
{
    HomePageStaticText->SetFontColor(NavyLinkColor);
}

bool TAboutForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    } else if (event->type() == QEvent::Show && !event->spontaneous()) {
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Every event, including the two handled above, still reaches QDialog, so normal activation
    // and show handling is kept.
    return QDialog::event(event);
}

void TAboutForm::HomePageStaticTextClick()
{
    OpenWithShell(QString::fromLatin1(HomePageAddress));
}

void ShowAboutForm(QWidget* parent)
{
    // The dialog lives on the stack: exec blocks until it closes, and the form is destroyed when
    // this function returns.
    TAboutForm form(parent);
    form.exec();
}

} // namespace brv::ui
