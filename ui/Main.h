#pragma once
// The main window: the choice of a file or a folder with masks, the tool bar, the results list
// and the status bar, and the host of the batch run. The run goes on a worker thread and what it
// shows reaches the window as queued calls, so Stop, a close request, help, About and sorting stay
// usable meanwhile and no dialog holds the run.
//
// The window's stored size is that of its inside, without the frame the desktop adds.

#include <cstdint>
#include <memory>
#include <thread>

#include <QMainWindow>
#include <QStringList>

#include "batch/Run.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace brv::ui {

class TGapLabel;
class TLinkLabel;
class TResultsList;
class TRunBridge;
class TStatusBar;
class TXPGroupBox;

/// The sibling product's page, shown in the advertising panel.
inline constexpr const char* LogvanePageAddress = "https://logvane.example.com/";
/// The query tag that names this product when the sibling's page is opened.
inline constexpr const char* LogvaneQueryTag = "?from=brevitor";

/// Shows a folder chooser titled title; true with the chosen folder in path.
bool BrowseForFolder(const QString& title, QString& path, QWidget* owner);

class TMainForm : public QMainWindow, public batch::IRunHost
{
    Q_OBJECT

public:
    /// Builds the window; arguments is the program's command line, program name first.
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainForm() override;
    /// The exit status of an unattended start: 0, 1 when a file failed, 2 when the check
    /// refused the path or mask.
    int ExitStatus() const { return FExitStatus; }

    /// The batch run and its run fields.
    batch::TBatchRun& Run() { return *FRun; }
    const batch::TBatchRun& Run() const { return *FRun; }
    int SortColumn() const { return FSortColumn; }
    std::uint8_t LastState() const { return FLastState; }
    int LastWidth() const { return FLastWidth; }
    int LastHeight() const { return FLastHeight; }

    // Handlers.
    void OptimizeActionExecute();
    /// The whole run without writing: the list shows what each file would become.
    void PreviewActionExecute();
    /// Asks for a backup folder and restores it.
    void RestoreActionExecute();
    /// Lists what restoring the backup folder would do, asks, and restores.
    void RestoreFolder(const std::string& backupFolder);
    void StopActionExecute();
    void OptionsActionExecute();
    void HelpActionExecute();
    void AboutActionExecute();
    void ApplicationEventsHelp();
    void ApplicationEventsIdle();
    void FileComboBoxChange();
    void MaskComboBoxChange();
    void FileBrowseButtonClick();
    void FolderBrowseButtonClick();
    void URLLinkClick();
    void HelpLinkClick();
    void FileListViewColumnClick(int column);
    int FileListViewCompare(const batch::TFileItem& item1, const batch::TFileItem& item2) const;
    void FileListViewDblClick();
    /// Opens the compare view of the selected row.
    void CompareActionExecute();
    void StatusBarDrawPanel(QPainter& painter, int panel, const QRect& rect);

    // IRunHost
    void SetStatusText(int panel, const std::string& text) override;
    void SetProgressStyle(bool progress) override;
    void RepaintStatus() override;
    void ProcessEvents() override;
    void OptimizeActionUpdate() override;
    void ClearResultItems() override;
    void AddResultItem(const batch::TFileItem& item) override;
    void ShowWarning(const std::string& text, batch::TChoiceField focus) override;
    bool Confirm(const std::string& text) override;
    void Close() override;

signals:
    /// A run started by OptimizeActionExecute has ended and its totals are shown.
    void RunFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    /// Starts a run of the user's choice, or a dry run of it.
    void StartRun(bool dryRun);
    /// Shows the banner over the results list with text, or hides it for an empty text.
    void SetPreviewBanner(const QString& text);
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    /// Says once in the status bar why the settings file was not read, if it was not.
    void ShowStoreProblem();
    void LoadWindowSettings();
    void SaveWindowSettings();
    void ReadCommandLine();
    void AutoRun();
    void FinishAutoRun();
    void RunEnded();

    void NameControls();
    void CreateAdPanel();
    void CreateToolBar();
    void CreateMainPanel();
    void PlaceAdOverlays();
    QComboBox* ComboBoxOf(batch::TChoiceField field) const;

    // The controls. Each carries its member's name as object name (NameControls), by which
    // tests find it.
    QFrame* AdPanel = nullptr;
    QLabel* LogvaneImageXP = nullptr;
    QLabel* LogvaneImage = nullptr;
    QLabel* LogvaneLink = nullptr;
    QLabel* StaticText1 = nullptr;
    TGapLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    TLinkLabel* HelpLink = nullptr;
    TLinkLabel* URLLink = nullptr;
    QWidget* CoolBar = nullptr;
    QToolBar* ToolBar = nullptr;
    QFrame* MainPanel = nullptr;
    QRadioButton* FileRadioButton = nullptr;
    TXPGroupBox* FileGroupBox = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* FileComboBox = nullptr;
    QPushButton* FileBrowseButton = nullptr;
    QRadioButton* FolderRadioButton = nullptr;
    TXPGroupBox* FolderGroupBox = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* MaskComboBox = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* FolderComboBox = nullptr;
    QPushButton* FolderBrowseButton = nullptr;
    QCheckBox* SubFoldersCheckBox = nullptr;
    TResultsList* FileListView = nullptr;
    TStatusBar* StatusBar = nullptr;

    QAction* OptimizeAction = nullptr;
    QAction* OptionsAction = nullptr;
    QAction* HelpAction = nullptr;
    QAction* AboutAction = nullptr;
    QAction* StopAction = nullptr;
    QAction* PreviewAction = nullptr;
    QAction* RestoreAction = nullptr;
    /// Above the results list while it shows what a run or a restore would do, not what it did.
    QLabel* PreviewBanner = nullptr;

    QStringList FArguments;
    int FExitStatus = 0; // of an unattended start: 1 a file failed, 2 the check refused the choice
    std::unique_ptr<TRunBridge> FBridge; // the run's host on the worker thread
    std::unique_ptr<batch::TBatchRun> FRun;
    std::thread FWorker;         // runs the batch; joined when the run has ended
    bool FAutoRunning = false;   // an unattended start's run is going on
    bool FCloseAfterRun = false; // a close was asked for during the run
    QButtonGroup* FChoiceGroup = nullptr;
    bool FShown = false;

    // Fields of the window; the run's own fields live in FRun.
    std::uint8_t FLastState = 0; // as stored: 0 normal, 2 maximized; 1 only if started minimized
    int FLastWidth = 0;
    int FLastHeight = 0;
    int FSortColumn = 0;
};

} // namespace brv::ui
