/*
 * Builds the dialog shown instead of the help when its library is missing. A sunken panel holds
 * two wrapping texts with the download link between them, the shared OK row sits below, and the
 * layout fixes the dialog's size. Each show the program asks for recolours the link and centres
 * the dialog on its screen; clicking the link hands its text to the shell.
 */
#include "ui/HelpError.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/AppIcon.h"
#include "ui/DialogButtons.h"
#include "ui/LinkLabel.h"
#include "ui/Shell.h"

namespace brv::ui {

THelpErrorForm::THelpErrorForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpErrorForm"));
    setWindowTitle(tr("Brevitor 帮助"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    // A title and a close button only, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);

    // The three texts read as one message: the first ends with the word that leads into the
    // link, the link stands on its own line, and the last begins with a blank.
    Label1 = new QLabel(tr("抱歉，找不到帮助所需的 CHM 库 libchm.so.1，无法显示 Brevitor 的帮助。"
                           "请安装 Debian 软件包 libchm1，例如在终端中运行 "
                           "sudo apt install libchm1，或从"),
                        panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    HTMLHelpStaticText = new TLinkLabel(QString::fromLatin1(HelpDownloadAddress), panel);
    HTMLHelpStaticText->setObjectName(QStringLiteral("HTMLHelpStaticText"));
    HTMLHelpStaticText->SetLinkColor(BlueLinkColor);
    // The Maximum horizontal policy keeps the link no wider than its text.
    HTMLHelpStaticText->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(
        HTMLHelpStaticText, &TLinkLabel::clicked, this, &THelpErrorForm::HTMLHelpStaticTextClick);
    // The library is looked for again on every help request, so no restart is needed.
    Label3 =
        new QLabel(tr(" 下载安装。装好后再按 F1 即可打开帮助，不必重新启动 Brevitor。"), panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(9, 8, 9, 8);
    panelLayout->setSpacing(10);
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(HTMLHelpStaticText);
    panelLayout->addWidget(Label3);

    const TOkButtonRow ok = MakeOkButtonRow(this);
    OKButton = ok.Button;
    QHBoxLayout* buttons = ok.Row;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 6);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // A word-wrapped label has no natural width of its own, so the panel's minimum width sets the
    // line length the texts wrap at, and SetFixedSize then gives the dialog exactly the layout's
    // size.
    panel->setMinimumWidth(377);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    OKButton->setFocus();
}

void THelpErrorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; those
    // keep the dialog where the user left it.
    if (!event->spontaneous()) {
        HTMLHelpStaticText->SetFontColor(BlueLinkColor);
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            // The frame, title bar included, is centred on the part of the screen that panels
            // leave free.
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

void THelpErrorForm::HTMLHelpStaticTextClick()
{
    OpenWithShell(HTMLHelpStaticText->text());
}

} // namespace brv::ui
