#include "ui/Main.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>

#include "batch/CommandLine.h"
#include "settings/OptionsIO.h"
#include "settings/Registry.h"
#include "ui/About.h"
#include "ui/AppIcon.h"
#include "ui/CompareView.h"
#include "ui/DropTarget.h"
#include "ui/HtmlHelpUnit.h"
#include "ui/LinkLabel.h"
#include "ui/MainComboBox.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/ResultsList.h"
#include "ui/RunBridge.h"
#include "ui/RunTexts.h"
#include "ui/Shell.h"
#include "ui/StatusBar.h"
#include "ui/WindowsXPLib.h"

namespace brv::ui {

namespace {

// The stored window state: 0 normal, 1 minimized, 2 maximized.
constexpr std::uint8_t StateNormal = 0;
constexpr std::uint8_t StateMinimized = 1;
constexpr std::uint8_t StateMaximized = 2;

struct TOpenFilter
{
    const char* Description;
    const char* Patterns; // separated by ';'
};

const TOpenFilter OpenFilters[] = {
    {QT_TRANSLATE_NOOP("brv::ui::TMainForm", "HTML 文件 (*.htm; *.html)"), "*.htm;*.html"},
    {QT_TRANSLATE_NOOP("brv::ui::TMainForm", "服务器端文件 (*.shtm; *.shtml; *.stm)"),
     "*.shtm; *.shtml; *.stm"},
    {QT_TRANSLATE_NOOP("brv::ui::TMainForm", "所有文件 (*.*)"), "*.*"},
};

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The file dialog reads its patterns from the last parentheses of a filter and shows only what
// precedes them, so the description keeps its own text and the patterns follow in Qt's form.
QString DialogFilter(const TOpenFilter& filter)
{
    QStringList patterns;
    for (const QString& pattern : Text(filter.Patterns).split(QLatin1Char(';'))) {
        const QString trimmed = pattern.trimmed();
        // "*.*" means every file; here it would miss the names without a dot.
        patterns.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    return TMainForm::tr(filter.Description) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

bool BrowseForFolder(const QString& title, QString& path, QWidget* owner)
{
    path.clear();
    const QString chosen =
        QFileDialog::getExistingDirectory(owner, title, DesktopFolder(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) {
        return false;
    }
    path = QDir::toNativeSeparators(chosen);
    return true;
}

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , FArguments(arguments)
    , FBridge(std::make_unique<TRunBridge>(*this))
{
    setWindowTitle(QStringLiteral("Brevitor"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    resize(630, 438);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CreateAdPanel();
    CreateToolBar();
    CreateMainPanel();
    FileListView = new TResultsList(central);
    column->addWidget(AdPanel);
    column->addWidget(CoolBar);
    column->addWidget(MainPanel);
    PreviewBanner = new QLabel(central);
    PreviewBanner->setObjectName(QStringLiteral("PreviewBanner"));
    PreviewBanner->setStyleSheet(QStringLiteral("background: #fff4c2; padding: 3px;"));
    PreviewBanner->hide();
    column->addWidget(PreviewBanner);
    column->addWidget(FileListView, 1);
    setCentralWidget(central);
    AdPanel->setParent(central);
    CoolBar->setParent(central);
    MainPanel->setParent(central);

    StatusBar = new TStatusBar(this);
    setStatusBar(StatusBar);
    StatusBar->SetDrawHandler([this](QPainter& painter, int panel, const QRect& rect) {
        StatusBarDrawPanel(painter, panel, rect);
    });

    connect(FileListView->header(),
            &QHeaderView::sectionClicked,
            this,
            &TMainForm::FileListViewColumnClick);
    connect(FileListView, &QTreeWidget::itemDoubleClicked, this, &TMainForm::FileListViewDblClick);

    // A row's compare view, from its context menu or the keyboard.
    auto* compare = new QAction(tr("比较..."), FileListView);
    compare->setObjectName(QStringLiteral("CompareAction"));
    compare->setShortcut(Qt::CTRL | Qt::Key_D);
    FileListView->addAction(compare); // the list's own row menu lists it
    connect(compare, &QAction::triggered, this, &TMainForm::CompareActionExecute);

    // A dropped folder is chosen as the folder to run, any other path as the file.
    new TDropTarget(this, [this](const QString& path) {
        const bool folder = QFileInfo(path).isDir();
        (folder ? FolderComboBox : FileComboBox)->setEditText(path);
        (folder ? FolderRadioButton : FileRadioButton)->setChecked(true);
    });

    // F1 anywhere in the program asks for the help's contents.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, &TMainForm::ApplicationEventsHelp);

    // The event loop is idle when it is about to wait for events; a run's own pump never waits.
    connect(QAbstractEventDispatcher::instance(),
            &QAbstractEventDispatcher::aboutToBlock,
            this,
            [this] {
                ApplicationEventsIdle();
                OptimizeActionUpdate();
            });

    NameControls();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // a window destroyed during a run waits for the file in hand
    if (FWorker.joinable()) {
        FStop.RequestStop();
        FWorker.join();
    }
}

void TMainForm::FormCreate()
{
    FSortColumn = 0;
    FileComboBox->setFocus();
    if (!settings::ReadShowAd()) {
        AdPanel->hide();
    }
    if (IsWinXP()) {
        LogvaneImage->hide();
    } else {
        LogvaneImageXP->hide();
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    settings::LoadOptions(FileListView);
    ShowStoreProblem();
    LoadWindowSettings();
    ReadCommandLine();
}

void TMainForm::ShowStoreProblem()
{
    // told once, where the run's status shows, so that a start on the defaults is no mystery
    if (const QString problem = StoreProblemText(settings::TakeStoreProblem());
        !problem.isEmpty()) {
        SetStatusText(1, problem);
    }
}

void TMainForm::LoadWindowSettings()
{
    const settings::TProgramOptions& options = settings::ProgramOptions;
    TComboBoxAdapter files(*FileComboBox);
    TComboBoxAdapter masks(*MaskComboBox);
    TComboBoxAdapter folders(*FolderComboBox);
    settings::SetComboList(files, options.Files);
    settings::SetComboList(masks, options.Masks);
    settings::SetComboList(folders, options.Folders);

    resize(options.WindowWidth, height());
    FLastWidth = width();
    resize(width(), options.WindowHeight);
    FLastHeight = height();
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    // A state the window cannot take (a value other than 0, 1 or 2) opens it normal.
    switch (options.WindowState) {
    case StateMinimized:
        setWindowState(Qt::WindowMinimized);
        break;
    case StateMaximized:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
    FLastState = options.WindowState;

    MaskComboBox->setEditText(Text(options.MaskValue));
    SubFoldersCheckBox->setChecked(options.SubFolders);
    if (options.OptimizeFile) {
        FileComboBox->setFocus();
        FileRadioButton->setChecked(true);
    } else {
        FolderComboBox->setFocus();
        FolderRadioButton->setChecked(true);
    }
}

void TMainForm::ReadCommandLine()
{
    std::vector<std::string> arguments;
    for (qsizetype i = 1; i < FArguments.size(); ++i) {
        arguments.push_back(FArguments[i].toStdString());
    }
    // the program's entry has refused arguments at fault before the window was made
    const batch::TArgumentReading reading =
        batch::ReadArguments(arguments, batch::TArgumentHost::Window);
    if (reading.Error || reading.Arguments.Help || reading.Arguments.Version) {
        return;
    }
    const std::optional<batch::TRunRequest> request = batch::RequestOfArguments(
        reading.Arguments, batch::DiskFileSystem(), settings::ProgramOptions);
    FCommandLine = request.has_value();
    if (!FCommandLine) {
        return;
    }
    FNoConfirm = reading.Arguments.NoConfirm;
    (request->OptimizeFile ? FileComboBox : FolderComboBox)->setEditText(Text(request->Path));
    MaskComboBox->setEditText(Text(request->Masks));
    SubFoldersCheckBox->setChecked(request->SubFolders);
    // After the switches: the sub-folder check selects the folder side, the path decides.
    if (request->OptimizeFile) {
        FileRadioButton->setChecked(true);
    } else {
        FolderRadioButton->setChecked(true);
    }
    // Started once the window has come up on the screen.
    QMetaObject::invokeMethod(this, &TMainForm::AutoRun, Qt::QueuedConnection);
}

void TMainForm::AutoRun()
{
    OptimizeActionExecute();
    if (FWorker.joinable()) {
        FAutoRunning = true; // FinishAutoRun follows at the run's end
        return;
    }
    FinishAutoRun();
}

void TMainForm::FinishAutoRun()
{
    if (FExitStatus == 0 && FRun != nullptr && batch::SumResults(FRun->Results()).Failed > 0) {
        // a page the check left is no failure
        FExitStatus = 1; // a file failed
    }
    // BRV_SCREENSHOT names a PNG file that receives the window as the run left it.
    const QString screenshot = qEnvironmentVariable("BRV_SCREENSHOT");
    if (!screenshot.isEmpty() && isVisible()) {
        grab().save(screenshot, "PNG");
    }
    if (isVisible()) {
        close();
    }
}

void TMainForm::ApplicationEventsIdle()
{
    const Qt::WindowStates state = windowState();
    if (!state.testFlag(Qt::WindowMinimized)) {
        FLastState = state.testFlag(Qt::WindowMaximized) ? StateMaximized : StateNormal;
    }
    if ((state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        FLastWidth = width();
        FLastHeight = height();
    }
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && FShown) {
        ApplicationEventsIdle();
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (FShown) {
        ApplicationEventsIdle();
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery()
{
    if (FWorker.joinable()) {
        // the run stops after the file in hand and the window closes when it has ended
        FStop.RequestStop();
        FCloseAfterRun = true;
        return false;
    }
    return true;
}

void TMainForm::FormClose()
{
    // An unattended start stores nothing, so its switches never outlive it.
    if (FCommandLine) {
        return;
    }
    SaveWindowSettings();
    settings::SaveOptions(FileListView);
}

void TMainForm::SaveWindowSettings()
{
    settings::TProgramOptions& options = settings::ProgramOptions;
    settings::GetComboList(TComboBoxAdapter(*FileComboBox), options.Files);
    settings::GetComboList(TComboBoxAdapter(*MaskComboBox), options.Masks);
    settings::GetComboList(TComboBoxAdapter(*FolderComboBox), options.Folders);
    options.WindowWidth = FLastWidth;
    options.WindowHeight = FLastHeight;
    options.WindowState = FLastState;
    options.MaskValue = MaskComboBox->currentText().toStdString();
    options.SubFolders = SubFoldersCheckBox->isChecked();
    options.OptimizeFile = FileRadioButton->isChecked();
}

void TMainForm::FileComboBoxChange()
{
    FileRadioButton->setChecked(true);
}

void TMainForm::MaskComboBoxChange()
{
    FolderRadioButton->setChecked(true);
}

void TMainForm::FileBrowseButtonClick()
{
    settings::TProgramOptions& options = settings::ProgramOptions;
    QStringList filters;
    for (const TOpenFilter& filter : OpenFilters) {
        filters.append(DialogFilter(filter));
    }
    QFileDialog dialog(this, tr("选择文件"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // The stored index counts from 1; 0 means none chosen yet and shows the first filter.
    const int index = options.OpenDialogFilterIndex;
    dialog.selectNameFilter(filters.value(index >= 1 && index <= filters.size() ? index - 1 : 0));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // The dialog names the chosen filter by its whole text or, with the details hidden, by the
    // description alone, depending on the Qt version.
    const QString chosen = dialog.selectedNameFilter();
    options.OpenDialogFilterIndex = 0;
    for (std::size_t i = 0; i < std::size(OpenFilters); ++i) {
        if (chosen == filters.at(static_cast<qsizetype>(i)) ||
            chosen == tr(OpenFilters[i].Description)) {
            options.OpenDialogFilterIndex = static_cast<std::int32_t>(i + 1);
        }
    }
    if (confirmed && !dialog.selectedFiles().isEmpty()) {
        FileComboBox->setEditText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
        FileComboBoxChange();
    }
}

void TMainForm::FolderBrowseButtonClick()
{
    QString path;
    if (BrowseForFolder(tr("选择文件夹   "), path, this)) {
        FolderComboBox->setEditText(path);
        MaskComboBoxChange();
    }
}

void TMainForm::URLLinkClick()
{
    OpenWithShell(Text(LogvanePageAddress) + Text(LogvaneQueryTag));
}

void TMainForm::HelpLinkClick()
{
    ShowHelpTopic(this, QStringLiteral("Other/Logvane.htm"));
}

void TMainForm::HelpActionExecute()
{
    ShowHelpTopic(this, QString());
}

void TMainForm::ApplicationEventsHelp()
{
    ShowHelpTopic(this, QString());
}

void TMainForm::AboutActionExecute()
{
    ShowAboutForm(this);
}

void TMainForm::OptionsActionExecute()
{
    // The action is off during a run; a shortcut or a test could still reach the handler.
    if (FRunning) {
        return;
    }
    ExecuteOptionsForm(this);
}

void TMainForm::FileListViewColumnClick(int column)
{
    const int key = SortKeyOfCaption(FileListView->headerItem()->text(column));
    FSortColumn = (key == std::abs(FSortColumn)) ? -FSortColumn : key;
    FileListView->ShowSortOrder(FSortColumn);
    FileListView->SortRows([this](const batch::TFileItem& a, const batch::TFileItem& b) {
        return FileListViewCompare(a, b);
    });
}

int TMainForm::FileListViewCompare(const batch::TFileItem& item1,
                                   const batch::TFileItem& item2) const
{
    return CompareFileItems(item1, item2, FSortColumn);
}

void TMainForm::FileListViewDblClick()
{
    const batch::TFileItem* item = FileListView->SelectedFileItem();
    if (item == nullptr) {
        return;
    }
    OpenWithShell(Text(item->FilePath) + QLatin1Char('/') + Text(item->FileName));
}

} // namespace brv::ui
