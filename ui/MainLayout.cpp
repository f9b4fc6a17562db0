// The main window's controls and their arrangement: the advertising panel, the tool bar with its
// actions, and the choice of a file or a folder. The handlers live in Main.cpp.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/GapLabel.h"
#include "ui/Keyboard.h"
#include "ui/LinkLabel.h"
#include "ui/Main.h"
#include "ui/ResultsList.h"
#include "ui/StatusBar.h"
#include "ui/ToolIcons.h"
#include "ui/XPCtrls.h"

namespace brv::ui {

namespace {

// Turns a UTF-8 C string into a QString; it is used for the sibling page's address, which is not
// passed through tr().
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Makes a label with a bold font and black window text, so its colour stays the same whatever
// palette the style supplies.
QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// Makes an editable combo box; NoInsert keeps Enter from adding the typed text as an item, so the
// items hold only what the recent lists put there. Up to 8 items show before the drop-down
// scrolls.
QComboBox* EditableComboBox(QWidget* parent, int minimumWidth)
{
    auto* comboBox = new QComboBox(parent);
    comboBox->setEditable(true);
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    comboBox->setMinimumWidth(minimumWidth);
    comboBox->setMaxVisibleItems(8);
    return comboBox;
}

} // namespace

// Gives each control and action its member's name as object name. It must run after all the
// controls, actions, the results list, the status bar and the banner exist, because every entry is
// dereferenced.
void TMainForm::NameControls()
{
    const std::pair<QObject*, const char*> controls[] = {
        {AdPanel, "AdPanel"},
        {LogvaneImageXP, "LogvaneImageXP"},
        {LogvaneImage, "LogvaneImage"},
        {LogvaneLink, "LogvaneLink"},
        {StaticText1, "StaticText1"},
        {Label4, "Label4"},
        {Label5, "Label5"},
        {HelpLink, "HelpLink"},
        {URLLink, "URLLink"},
        {CoolBar, "CoolBar"},
        {ToolBar, "ToolBar"},
        {MainPanel, "MainPanel"},
        {FileRadioButton, "FileRadioButton"},
        {FileGroupBox, "FileGroupBox"},
        {Label1, "Label1"},
        {FileComboBox, "FileComboBox"},
        {FileBrowseButton, "FileBrowseButton"},
        {FolderRadioButton, "FolderRadioButton"},
        {FolderGroupBox, "FolderGroupBox"},
        {Label3, "Label3"},
        {MaskComboBox, "MaskComboBox"},
        {Label2, "Label2"},
        {FolderComboBox, "FolderComboBox"},
        {FolderBrowseButton, "FolderBrowseButton"},
        {SubFoldersCheckBox, "SubFoldersCheckBox"},
        {FileListView, "FileListView"},
        {StatusBar, "StatusBar"},
        {OptimizeAction, "OptimizeAction"},
        {OptionsAction, "OptionsAction"},
        {HelpAction, "HelpAction"},
        {AboutAction, "AboutAction"},
        {StopAction, "StopAction"},
        {PreviewAction, "PreviewAction"},
        {RestoreAction, "RestoreAction"},
        {PreviewBanner, "PreviewBanner"},
    };
    for (const auto& [control, name] : controls) {
        // The names are plain ASCII, so reading them as Latin-1 gives the same text.
        control->setObjectName(QString::fromLatin1(name));
    }
}

// Builds the advertising panel: two 32 by 32 icons, a first line of the product name and a
// sentence with a gap, and a second line of a sentence followed by the page address link.
void TMainForm::CreateAdPanel()
{
    AdPanel = new QFrame(this);
    AdPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Holds the 32-pixel icon plus the 4-pixel top and bottom margins set below, with room left
    // for the raised frame.
    AdPanel->setMinimumHeight(49);

    LogvaneImageXP = new QLabel(AdPanel);
    LogvaneImageXP->setPixmap(DrawLogvaneIcon(32, true));
    LogvaneImage = new QLabel(AdPanel);
    LogvaneImage->setPixmap(DrawLogvaneIcon(32, false));
    for (QLabel* image : {LogvaneImageXP, LogvaneImage}) {
        image->setFixedSize(32, 32);
    }

    LogvaneLink = BoldLabel(QStringLiteral("Logvane Lite"), AdPanel);
    LogvaneLink->setMinimumWidth(137);
    // The first run of blanks is the gap, in every language.
    Label4 = new TGapLabel(tr("----完全     并且功能强大的、容易使用的日志分析器"), AdPanel);
    // "免费" lies over the blanks after "完全", which are drawn wide enough to hold it.
    StaticText1 = BoldLabel(tr("免费"), Label4);
    // The gap is 6 pixels wider than the overlay, and PlaceAdOverlays centres it there. For
    // example, an overlay 24 wide gets a 30-wide gap and sits 3 pixels from the gap's left edge.
    Label4->SetGapWidth(StaticText1->sizeHint().width() + 6);
    Label5 = new QLabel(tr("请读取更多信息在这个程序的帮助或 "), AdPanel);
    // The help link has no caption of its own: it lies over the word "帮助" of the sentence.
    HelpLink = new TLinkLabel(QString(), Label5);
    URLLink = new TLinkLabel(Text(LogvanePageAddress), AdPanel);
    // The overlays are children of the labels they cover; raising them keeps them above anything
    // else inside those labels.
    for (QLabel* overlay : {static_cast<QLabel*>(StaticText1), static_cast<QLabel*>(HelpLink)}) {
        overlay->raise();
    }
    // The overlays' places depend on the labels' sizes, so the window watches both labels and
    // places the overlays again when either is resized or shown.
    Label4->installEventFilter(this);
    Label5->installEventFilter(this);
    connect(URLLink, &TLinkLabel::clicked, this, &TMainForm::URLLinkClick);
    connect(HelpLink, &TLinkLabel::clicked, this, &TMainForm::HelpLinkClick);

    auto* row1 = new QHBoxLayout;
    // With no spacing, the link follows the sentence directly, as if it were its last word.
    row1->setSpacing(0);
    row1->addWidget(LogvaneLink);
    row1->addWidget(Label4);
    row1->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(0);
    row2->addWidget(Label5);
    row2->addWidget(URLLink);
    row2->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addLayout(row1);
    texts->addLayout(row2);
    auto* panel = new QHBoxLayout(AdPanel);
    panel->setContentsMargins(10, 4, 8, 4);
    panel->setSpacing(9);
    // Both icons are placed; a hidden widget takes no room in a layout, so whichever one is shown
    // fills the slot.
    panel->addWidget(LogvaneImageXP, 0, Qt::AlignVCenter);
    panel->addWidget(LogvaneImage, 0, Qt::AlignVCenter);
    panel->addLayout(texts, 1);
}

// Places the two overlays from the labels' current geometry; eventFilter calls it whenever Label4
// or Label5 is resized or shown.
void TMainForm::PlaceAdOverlays()
{
    const QRect gap = Label4->GapRect();
    const QSize free = StaticText1->sizeHint();
    // Centres the bold word in the gap both ways, so the gap's 6 extra pixels split 3 and 3.
    StaticText1->setGeometry(gap.left() + (gap.width() - free.width()) / 2,
                             (Label4->height() - free.height()) / 2,
                             free.width(),
                             free.height());

    // The link's left edge is the width, in Label5's own font, of the words before the covered
    // word. This holds only while Label5 draws its text left-aligned from its contents rectangle
    // and the translated prefix matches the start of the translated sentence exactly.
    const QFontMetrics text5(Label5->font());
    // The sentence's words before the link and the link's word, as the sentence is translated.
    const QString before5 = tr("请读取更多信息在这个程序的");
    const QString linkWord = tr("帮助", "the word of the sentence that the help link covers");
    const int helpLeft = Label5->contentsRect().left() + text5.horizontalAdvance(before5);
    // The link spans the covered word's width and the label's full height, so a click anywhere on
    // that word reaches it.
    HelpLink->setGeometry(helpLeft, 0, text5.horizontalAdvance(linkWord), Label5->height());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only reacts to size and show events of the two sentence labels; every event is still passed
    // on unchanged, so nothing is swallowed here.
    if ((watched == Label4 || watched == Label5) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        PlaceAdOverlays();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::CreateToolBar()
{
    // The tool bar sits in a plain widget with a trailing stretch, so it keeps its buttons' width
    // at the left instead of spreading over the window.
    CoolBar = new QWidget(this);
    ToolBar = new QToolBar(CoolBar);
    ToolBar->setWindowTitle(QStringLiteral("MainToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* layout = new QHBoxLayout(CoolBar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ToolBar);
    layout->addStretch(1);

    // Every action built here acts only while this window is active, so its keys do not fire from
    // another window.
    const auto makeAction = [this](const QString& caption, TToolImage image, QKeySequence key) {
        auto* action = new QAction(ToolIcon(image), caption, this);
        action->setShortcutContext(Qt::WindowShortcut);
        SetActionShortcuts(action, {key});
        return action;
    };
    OptimizeAction = makeAction(tr("压缩"), TToolImage::Optimize, Qt::CTRL | Qt::Key_Return);
    OptionsAction = makeAction(tr("选项"), TToolImage::Options, Qt::CTRL | Qt::Key_Comma);
    HelpAction = makeAction(tr("帮助"), TToolImage::Help, QKeySequence::HelpContents);
    AboutAction = makeAction(tr("关于"), TToolImage::About, Qt::SHIFT | Qt::Key_F1);
    StopAction = makeAction(tr("停止"), TToolImage::Stop, Qt::Key_Escape);
    // The keypad's Enter compresses too.
    OptimizeAction->setShortcuts({Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter});
    // F1 is taken by the program-wide help shortcut, which serves the same request.
    HelpAction->setShortcuts({});
    // Stop starts disabled; OptimizeActionUpdate turns it on only while a run is going.
    StopAction->setEnabled(false);
    // Preview and Restore take the style's standard icons instead of ToolIcon images, so they are
    // built without makeAction but get the same window-only shortcut context.
    PreviewAction =
        new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), tr("预览"), this);
    RestoreAction = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("还原..."), this);
    for (QAction* action : {PreviewAction, RestoreAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
    }
    SetActionShortcuts(PreviewAction, {Qt::CTRL | Qt::SHIFT | Qt::Key_Return});
    SetActionShortcuts(RestoreAction, {Qt::CTRL | Qt::Key_R});
    connect(PreviewAction, &QAction::triggered, this, &TMainForm::PreviewActionExecute);
    connect(RestoreAction, &QAction::triggered, this, &TMainForm::RestoreActionExecute);
    connect(OptimizeAction, &QAction::triggered, this, &TMainForm::OptimizeActionExecute);
    connect(OptionsAction, &QAction::triggered, this, &TMainForm::OptionsActionExecute);
    connect(HelpAction, &QAction::triggered, this, &TMainForm::HelpActionExecute);
    connect(AboutAction, &QAction::triggered, this, &TMainForm::AboutActionExecute);
    connect(StopAction, &QAction::triggered, this, &TMainForm::StopActionExecute);

    ToolBar->addAction(OptimizeAction);
    ToolBar->addAction(PreviewAction);
    ToolBar->addAction(StopAction);
    ToolBar->addSeparator();
    ToolBar->addAction(RestoreAction);
    ToolBar->addSeparator();
    ToolBar->addAction(OptionsAction);
    ToolBar->addSeparator();
    ToolBar->addAction(HelpAction);
    ToolBar->addAction(AboutAction);
    for (QAction* action : {OptimizeAction,
                            PreviewAction,
                            StopAction,
                            RestoreAction,
                            OptionsAction,
                            HelpAction,
                            AboutAction}) {
        // widgetForAction gives null for an action that has no button; the check skips such an
        // action.
        if (QWidget* button = ToolBar->widgetForAction(action)) {
            // Gives all seven buttons one minimum size, so captions of different lengths still
            // line up as equal buttons.
            button->setMinimumSize(53, 36);
            button->setFocusPolicy(Qt::TabFocus); // a tool bar keeps its buttons out of Tab's way
        }
    }
}

void TMainForm::CreateMainPanel()
{
    // Builds the choice panel: a file group box and a folder group box, each with its radio button
    // as caption, stacked on the left of a raised frame.
    MainPanel = new QFrame(this);
    MainPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // The radio buttons get no parent here; SetCaptionControl hands them to their group boxes
    // below.
    FileRadioButton = new QRadioButton(tr("压缩文件"));
    // The file choice is the one selected before any setting or command line changes it.
    FileRadioButton->setChecked(true);
    FolderRadioButton = new QRadioButton(tr("压缩文件夹中的文件"));
    // The two buttons sit on different group boxes and still form one exclusive pair.
    FChoiceGroup = new QButtonGroup(this);
    FChoiceGroup->addButton(FileRadioButton);
    FChoiceGroup->addButton(FolderRadioButton);

    const auto labelColumn = [](QGridLayout* grid) {
        // Both grids use the same label column width and margins, so the combo boxes in the two
        // boxes start at the same x.
        grid->setColumnMinimumWidth(0, 34);
        grid->setHorizontalSpacing(6);
        grid->setContentsMargins(8, 0, 8, 6);
    };

    FileGroupBox = new TXPGroupBox(MainPanel);
    Label1 = new QLabel(tr("文件"), FileGroupBox);
    // The file and folder boxes are given the same minimum width of 349, and the mask box 145.
    FileComboBox = EditableComboBox(FileGroupBox, 349);
    FileBrowseButton = new QPushButton(tr("浏览...", "file"), FileGroupBox);
    FileBrowseButton->setMinimumWidth(65);
    auto* fileGrid = new QGridLayout(FileGroupBox);
    labelColumn(fileGrid);
    fileGrid->addWidget(Label1, 0, 0);
    fileGrid->addWidget(FileComboBox, 0, 1);
    fileGrid->addWidget(FileBrowseButton, 0, 2);
    FileGroupBox->SetCaptionControl(FileRadioButton);

    FolderGroupBox = new TXPGroupBox(MainPanel);
    Label3 = new QLabel(tr("过滤"), FolderGroupBox);
    MaskComboBox = EditableComboBox(FolderGroupBox, 145);
    Label2 = new QLabel(tr("文件夹"), FolderGroupBox);
    FolderComboBox = EditableComboBox(FolderGroupBox, 349);
    FolderBrowseButton = new QPushButton(tr("浏览...", "folder"), FolderGroupBox);
    FolderBrowseButton->setMinimumWidth(65);
    SubFoldersCheckBox = new QCheckBox(tr("包含子文件夹"), FolderGroupBox);
    auto* folderGrid = new QGridLayout(FolderGroupBox);
    labelColumn(folderGrid);
    folderGrid->addWidget(Label3, 0, 0);
    // Left alignment keeps the mask box at its own width instead of stretching across the column
    // as the folder box does.
    folderGrid->addWidget(MaskComboBox, 0, 1, Qt::AlignLeft);
    folderGrid->addWidget(Label2, 1, 0);
    folderGrid->addWidget(FolderComboBox, 1, 1);
    folderGrid->addWidget(FolderBrowseButton, 1, 2);
    // The check box spans all three columns of the third row, beneath the mask and folder rows.
    folderGrid->addWidget(SubFoldersCheckBox, 2, 0, 1, 3);
    FolderGroupBox->SetCaptionControl(FolderRadioButton);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(4);
    boxes->addWidget(FileGroupBox);
    boxes->addWidget(FolderGroupBox);
    auto* panel = new QHBoxLayout(MainPanel);
    panel->setContentsMargins(8, 6, 8, 6);
    panel->addLayout(boxes);
    // The stretch keeps the group boxes at their natural width on the left when the window grows.
    panel->addStretch(1);

    // A change to the file box goes to its own handler; the mask, the folder and the subfolder
    // check box all share MaskComboBoxChange.
    connect(FileComboBox, &QComboBox::editTextChanged, this, &TMainForm::FileComboBoxChange);
    connect(MaskComboBox, &QComboBox::editTextChanged, this, &TMainForm::MaskComboBoxChange);
    connect(FolderComboBox, &QComboBox::editTextChanged, this, &TMainForm::MaskComboBoxChange);
    connect(SubFoldersCheckBox, &QCheckBox::toggled, this, &TMainForm::MaskComboBoxChange);
    connect(FileBrowseButton, &QPushButton::clicked, this, &TMainForm::FileBrowseButtonClick);
    connect(FolderBrowseButton, &QPushButton::clicked, this, &TMainForm::FolderBrowseButtonClick);

    // Each buddy lets the label's mnemonic move focus to the combo box beside it.
    Label1->setBuddy(FileComboBox);
    Label3->setBuddy(MaskComboBox);
    Label2->setBuddy(FolderComboBox);
    // The same letters as the English texts mark with '&'.
    const std::pair<QWidget*, char> mnemonics[] = {{FileRadioButton, 'F'},
                                                   {Label1, 'E'},
                                                   {FileBrowseButton, 'B'},
                                                   {FolderRadioButton, 'O'},
                                                   {Label3, 'M'},
                                                   {Label2, 'D'},
                                                   {FolderBrowseButton, 'R'},
                                                   {SubFoldersCheckBox, 'S'}};
    for (const auto& [control, letter] : mnemonics) {
        AddMnemonic(control, letter);
    }
    // Enter in a box starts the run, as the Compress button does.
    for (QComboBox* box : {FileComboBox, MaskComboBox, FolderComboBox}) {
        TriggerOnEnter(box, OptimizeAction);
    }

    // Tab runs through the file choice first, then the folder choice: radio button, box, browse
    // button, then radio, mask, folder, browse and check box.
    setTabOrder(FileRadioButton, FileComboBox);
    setTabOrder(FileComboBox, FileBrowseButton);
    setTabOrder(FileBrowseButton, FolderRadioButton);
    setTabOrder(FolderRadioButton, MaskComboBox);
    setTabOrder(MaskComboBox, FolderComboBox);
    setTabOrder(FolderComboBox, FolderBrowseButton);
    setTabOrder(FolderBrowseButton, SubFoldersCheckBox);
}

} // namespace brv::ui
