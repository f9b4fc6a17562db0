/*
 * Builds the options dialog in three framed groups and moves values between its controls and the
 * global program options. SwitchBoxes pairs each on/off check box member with its option's stored
 * name, so FormShow and OKButtonClick both loop over it and reach the value through FindOptionRow;
 * the meta names and the language are handled one by one. FormShow refills the controls on each
 * non-spontaneous show, and only OK writes them back, so Cancel or the close button leaves the
 * options as they were. ExecuteOptionsForm builds a new dialog for each call and tells whether OK
 * closed it.
 */
#include "ui/Options.h"

#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "settings/OptionTable.h"
#include "ui/AppIcon.h"
#include "ui/XPCtrls.h"

namespace brv::ui {

namespace {

// The object name comes from the Latin-1 name given, so each box can be found by name; the parent
// passed in becomes the box's Qt parent and owns it.
QCheckBox*
NewCheckBox(const char* name, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    return box;
}

// The stored language choices, in the order the dialog lists them; the first is the default.
const char* const LanguageChoices[] = {"auto", "zh", "en"};

} // namespace

// The check box of each on/off option of the dialog, by the option's stored name.
const std::pair<QCheckBox * TOptionsForm::*, std::string_view> TOptionsForm::SwitchBoxes[] = {
    {&TOptionsForm::SpaceCheckBox, "RemoveWhitespaces"},
    {&TOptionsForm::LinesCheckBox, "MergeLine"},
    {&TOptionsForm::QuotesCheckBox, "RemoveQuotes"},
    {&TOptionsForm::ShortTagsCheckBox, "UseShortTags"},
    {&TOptionsForm::CommentsCheckBox, "RemoveComments"},
    {&TOptionsForm::DocTypeCheckBox, "RemoveDocType"},
    {&TOptionsForm::MetasCheckBox, "RemoveMetas"},
    {&TOptionsForm::ShortDocTypeCheckBox, "ShortDocType"},
    {&TOptionsForm::DefaultAttributesCheckBox, "DefaultAttributes"},
    {&TOptionsForm::OptionalEndTagsCheckBox, "OptionalEndTags"},
    {&TOptionsForm::StyleAttributesCheckBox, "StyleAttributes"},
    {&TOptionsForm::ClassListsCheckBox, "ClassLists"},
    {&TOptionsForm::BackupCheckBox, "Backup"},
    {&TOptionsForm::VerifyCheckBox, "Verify"},
};

// Every widget is created with the dialog or one of its group boxes as parent, so Qt deletes them
// with the dialog; the layouts set below decide the dialog's size.
TOptionsForm::TOptionsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(tr("选项"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    // Only the title and close-button hints are set besides Qt::Dialog, so these are the only
    // window hints the dialog asks for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    OKButton = new QPushButton(tr("确定"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is the one Enter presses anywhere in the dialog.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, &TOptionsForm::OKButtonClick);
    // Cancel only rejects: nothing is written to the options, because only OKButtonClick writes
    // them.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    OptimizerGroupBox = new TXPGroupBox(this);
    OptimizerGroupBox->setObjectName(QStringLiteral("OptimizerGroupBox"));
    LinesCheckBox =
        NewCheckBox("LinesCheckBox",
                    tr("合并行"),
                    tr("把标记和文字中的换行变成空格,使文件连成更少的行。"
                       "PRE、TEXTAREA、SCRIPT 等块中的内容保持不变,页面的显示一般不受影响。\n"
                       "需要保留原有的行结构(例如便于阅读或比较差异)时请关闭此项。"),
                    OptimizerGroupBox);
    SpaceCheckBox =
        NewCheckBox("SpaceCheckBox",
                    tr("去掉多余的空格字符"),
                    tr("把连续的空白缩成一个,并去掉块级标记旁边和标记内部不起作用的空白。"
                       "PRE 和 TEXTAREA 中的内容保持不变。\n"
                       "如果样式表用 white-space: pre 让其它元素保留空白,这些元素的显示会改变,"
                       "此时请关闭此项。"),
                    OptimizerGroupBox);
    QuotesCheckBox =
        NewCheckBox("QuotesCheckBox",
                    tr("去掉无用的引号"),
                    tr("去掉属性值两边不需要的引号,例如 href=\"a.htm\" 变成 href=a.htm;"
                       "值为空或含空白、撇号时保留引号。浏览器的显示不变。\n"
                       "XHTML 要求属性值带引号:页面还要交给 XML 工具处理时请关闭此项。"),
                    OptimizerGroupBox);
    ShortTagsCheckBox =
        NewCheckBox("ShortTagsCheckBox",
                    tr("替换一些标记用较短的"),
                    tr("把 STRONG、EM、STRIKE 换成较短的 B、I、S。\n"
                       "为 strong 和 em 写的样式规则(例如 strong { color: red })从此不再匹配,"
                       "页面的外观会因此改变;屏幕阅读器也不再强调这些文字。\n"
                       "样式表或脚本用到这些标记时请关闭此项。"),
                    OptimizerGroupBox);
    CommentsCheckBox = NewCheckBox(
        "CommentsCheckBox",
        tr("去掉 HTML 注释"),
        tr("去掉 <!-- ... --> 注释,条件注释 <!--[if IE]> 也一并去掉;"
           "以 <!--# 开头的服务器端包含指令以及 SCRIPT、STYLE 中的注释保留。\n"
           "页面靠条件注释为某些浏览器加载样式或脚本时,请关闭此项,否则那些浏览器的显示会改变。"),
        OptimizerGroupBox);
    DocTypeCheckBox =
        NewCheckBox("DocTypeCheckBox",
                    tr("去掉 <!DOCTYPE ...> 标记"),
                    tr("去掉文件开头的 <!DOCTYPE ...> 声明。\n"
                       "没有这个声明,浏览器会把按标准模式编写的页面改用怪异模式(quirks mode)显示;"
                       "在 52 个真实网页上测量,57.7% 的页面因此显示不同。\n"
                       "除非确知页面在怪异模式下显示相同,否则请保持关闭。"),
                    OptimizerGroupBox);
    MetasCheckBox = NewCheckBox("MetasCheckBox",
                                tr("去掉 meta 标记(分号隔开):"),
                                tr("去掉 name 属性列在右边文本框中的 META 标记,"
                                   "例如 keywords; generator(用分号隔开,不区分大小写)。\n"
                                   "只有 http-equiv 而没有 name 的 META 标记不会去掉。"
                                   "不要列出浏览器或搜索引擎需要的名称,例如 viewport、robots。"),
                                OptimizerGroupBox);
    MetasEdit = new QLineEdit(OptimizerGroupBox);
    MetasEdit->setObjectName(QStringLiteral("MetasEdit"));
    MetasEdit->setMinimumWidth(149);

    auto* optimizerLayout = new QVBoxLayout(OptimizerGroupBox);
    optimizerLayout->setSpacing(2);
    // The order here is the order on screen, which is not the order of SwitchBoxes; adding a box
    // means adding it here and to SwitchBoxes.
    for (QCheckBox* box : {LinesCheckBox,
                           SpaceCheckBox,
                           QuotesCheckBox,
                           ShortTagsCheckBox,
                           CommentsCheckBox,
                           DocTypeCheckBox}) {
        optimizerLayout->addWidget(box);
    }
    auto* metasRow = new QHBoxLayout;
    metasRow->addWidget(MetasCheckBox);
    // The stretch of 1 gives the edit all the row's spare width beside its check box.
    metasRow->addWidget(MetasEdit, 1);
    optimizerLayout->addLayout(metasRow);

    // Reductions beyond the seven: each off at first, each kept only where the check allows.
    MoreGroupBox = new TXPGroupBox(this);
    MoreGroupBox->setObjectName(QStringLiteral("MoreGroupBox"));
    ShortDocTypeCheckBox = NewCheckBox(
        "ShortDocTypeCheckBox",
        tr("DOCTYPE 改写为 <!doctype html>"),
        tr("把使页面以标准模式显示的 DOCTYPE(例如 HTML 4.01 Strict、XHTML 1.0 Strict)换成最短的 "
           "<!doctype html>,页面仍以标准模式显示。近乎标准模式(Transitional)和怪异模式的 DOCTYPE "
           "保持不变。\n页面还要交给按 DTD 校验的 XML "
           "工具处理时请关闭此项。\n开启文档检查时,只在检查确认页面不变的文件上使用。"),
        MoreGroupBox);
    DefaultAttributesCheckBox = NewCheckBox(
        "DefaultAttributesCheckBox",
        tr("去掉布尔属性的值和默认属性"),
        tr("把 checked=\"checked\" 写成 checked(disabled、selected "
           "等布尔属性同样),并去掉只重复默认值的属性:SCRIPT 的 type=\"text/javascript\" 和 "
           "language=\"javascript\",STYLE 和 LINK 的 type=\"text/css\",FORM 的 "
           "method=\"get\"。\n浏览器的显示和行为不变;样式表或脚本按这些属性的值选择元素(例如 "
           "input[checked=checked]、script[type])时请关闭此项。\n开启文档检查时,"
           "只在检查确认页面不变的文件上使用。"),
        MoreGroupBox);
    OptionalEndTagsCheckBox =
        NewCheckBox("OptionalEndTagsCheckBox",
                    tr("去掉可省略的结束标记"),
                    tr("去掉浏览器自己会补上的结束标记:</li>、</dt>、</dd>、</p>、</option>、</"
                       "tr>、</td>、</th>、</thead>、</tbody>、</tfoot>、</head>、</body>、</"
                       "html>,只在紧跟的标记或父元素的结束使它多余时去掉。\n浏览器解析出的文档不变;"
                       "页面还要交给 XML "
                       "工具或按结束标记查找文字的程序处理时请关闭此项。\n开启文档检查时,"
                       "只在检查确认页面不变的文件上使用。"),
                    MoreGroupBox);
    StyleAttributesCheckBox =
        NewCheckBox("StyleAttributesCheckBox",
                    tr("压缩 style 属性和样式表末尾的分号"),
                    tr("按 STYLE 块的规则去掉 style=\"...\" 属性中不起作用的空白和注释,并去掉 } "
                       "之前和 style 属性末尾多余的分号。\n样式的效果不变;含字符引用(&...;)的 "
                       "style 属性保持不变。\n开启文档检查时,只在检查确认页面不变的文件上使用。"),
                    MoreGroupBox);
    ClassListsCheckBox = NewCheckBox(
        "ClassListsCheckBox",
        tr("压缩 class 属性中的空白"),
        tr("把 class=\"...\" "
           "中连续的空白缩成一个空格,并去掉两端的空白。\n类名不变,样式表和脚本照常匹配;只有比较 "
           "class 属性原文的脚本才会受影响。\n开启文档检查时,只在检查确认页面不变的文件上使用。"),
        MoreGroupBox);
    auto* moreLayout = new QVBoxLayout(MoreGroupBox);
    moreLayout->setSpacing(2);
    for (QCheckBox* box : {ShortDocTypeCheckBox,
                           DefaultAttributesCheckBox,
                           OptionalEndTagsCheckBox,
                           StyleAttributesCheckBox,
                           ClassListsCheckBox}) {
        moreLayout->addWidget(box);
    }

    OtherGroupBox = new TXPGroupBox(this);
    OtherGroupBox->setObjectName(QStringLiteral("OtherGroupBox"));
    // Unlike the other switches, this box is made directly and gets no tooltip, though SwitchBoxes
    // still reads and writes it.
    BackupCheckBox = new QCheckBox(tr("创建备份"), OtherGroupBox);
    BackupCheckBox->setObjectName(QStringLiteral("BackupCheckBox"));
    auto* otherLayout = new QVBoxLayout(OtherGroupBox);
    otherLayout->addWidget(BackupCheckBox);
    VerifyCheckBox = NewCheckBox(
        "VerifyCheckBox",
        tr("核对文档,显示会改变的文件不改写"),
        tr("改写文件之前,用 HTML5 解析器比较压缩前后的文档:渲染模式、元素和属性、显示的文字。"
           "有任何不同,文件保持原样(也不备份),在结果中列为跳过并说明原因。\n"
           "它比较的是文档而不是像素:页面自己的样式表(display、white-space)"
           "或读取标记的脚本造成的差别它看不出来。"),
        OtherGroupBox);
    otherLayout->addWidget(VerifyCheckBox);
    // Each language named in itself, so that a user who cannot read the window finds their own.
    LanguageComboBox = new QComboBox(OtherGroupBox);
    LanguageComboBox->setObjectName(QStringLiteral("LanguageComboBox"));
    // The items' order must match LanguageChoices, since the index is the link: 0 is "auto", 1
    // "zh", 2 "en".
    LanguageComboBox->addItems({tr("自动"), QStringLiteral("中文"), QStringLiteral("English")});
    LanguageComboBox->setToolTip(tr("自动:跟随系统的语言设置。\n"
                                    "设置了环境变量 BRV_LANG 时,以它为准。\n"
                                    "更改在下次启动时生效。"));
    // Retranslating a running window would miss the texts it has already composed (the status
    // bar, the rows' reasons), so the choice waits for the next start.
    auto* languageLabel = new QLabel(tr("界面语言:"), OtherGroupBox);
    languageLabel->setBuddy(LanguageComboBox);
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(LanguageComboBox);
    languageRow->addWidget(new QLabel(tr("(下次启动时生效)"), OtherGroupBox));
    languageRow->addStretch(1);
    otherLayout->addLayout(languageRow);
    // The captions lie across the frame line, as the main window's boxes do.
    OptimizerGroupBox->SetCaptionControl(new QLabel(tr("压缩")));
    MoreGroupBox->SetCaptionControl(new QLabel(tr("更多压缩")));
    OtherGroupBox->SetCaptionControl(new QLabel(tr("其它")));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 6);
    layout->addWidget(OptimizerGroupBox);
    layout->addWidget(MoreGroupBox);
    layout->addWidget(OtherGroupBox);
    layout->addLayout(buttons);
    // A dialog border: the size follows the texts, the user cannot change it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The width the options' lines were laid out in with the program's 12-pixel face; a larger
    // face widens the box.
    OptimizerGroupBox->setMinimumWidth(397);

    // The buttons come first, so the dialog opens with the focus on OK.
    QWidget* order[] = {OKButton,
                        CancelButton,
                        LinesCheckBox,
                        SpaceCheckBox,
                        QuotesCheckBox,
                        ShortTagsCheckBox,
                        CommentsCheckBox,
                        DocTypeCheckBox,
                        MetasCheckBox,
                        MetasEdit,
                        ShortDocTypeCheckBox,
                        DefaultAttributesCheckBox,
                        OptionalEndTagsCheckBox,
                        StyleAttributesCheckBox,
                        ClassListsCheckBox,
                        BackupCheckBox,
                        VerifyCheckBox,
                        LanguageComboBox};
    // Each pass links one widget to the next, so the 18 widgets in the list take 17 setTabOrder
    // calls, from OK to the language box.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // The focus is set here as well as by the tab order, so OK has it when the dialog first opens.
    OKButton->setFocus();
}

// A spontaneous show comes from the window system, for example when the dialog is restored after
// being minimized; it skips the refill, so unsaved changes in the controls survive.
void TOptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        // The dialog is centred on the available area of its parent's screen, or on its own screen
        // when it has no parent; with neither screen it stays where Qt placed it.
        if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
            // The frame geometry includes the title bar, so the whole window is centred and not
            // just its client area.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

// Every stored name used here must be a row FindOptionRow finds, since its result is used without
// a check.
void TOptionsForm::FormShow()
{
    const settings::TProgramOptions& options = settings::ProgramOptions;
    for (const auto& [box, storedName] : SwitchBoxes) {
        (this->*box)->setChecked(settings::FindOptionRow(storedName)->SwitchOf(options));
    }
    MetasEdit->setText(QString::fromStdString(settings::FindOptionRow("Metas")->TextOf(options)));
    // a stored value the dialog does not know shows as the default, as the start reads it
    const std::string& language = settings::FindOptionRow("Language")->TextOf(options);
    // Index 0 is chosen first, so a stored value that is none of the three choices, such as "fr",
    // leaves "Auto" shown; the loop only moves the index on an exact match.
    LanguageComboBox->setCurrentIndex(0);
    for (int i = 0; i < static_cast<int>(std::size(LanguageChoices)); ++i) {
        if (language == LanguageChoices[i]) {
            LanguageComboBox->setCurrentIndex(i);
        }
    }
}

// Writes every switch, the meta names and the language into the global options before accept, so
// the caller of ExecuteOptionsForm finds them already changed when it sees true.
void TOptionsForm::OKButtonClick()
{
    settings::TProgramOptions& options = settings::ProgramOptions;
    for (const auto& [box, storedName] : SwitchBoxes) {
        settings::FindOptionRow(storedName)->Switch(options) = (this->*box)->isChecked();
    }
    // as typed: no trimming, no check
    settings::FindOptionRow("Metas")->Text(options) = MetasEdit->text().toStdString();
    settings::FindOptionRow("Language")->Text(options) =
        LanguageChoices[LanguageComboBox->currentIndex()];
    accept();
}

// The dialog lives on the stack for the one modal exec; the result is true only when OK closed it.
bool ExecuteOptionsForm(QWidget* parent)
{
    TOptionsForm form(parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace brv::ui
