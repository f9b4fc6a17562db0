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
#include "batch/RunEvents.h"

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

class TMainForm : public QMainWindow
{
    Q_OBJECT
    friend class TRunBridge;

public:
    /// Builds the window; arguments is the program's command line, program name first.
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainForm() override;
    /// The exit status of an unattended start: 0, 1 when a file failed, 2 when the check
    /// refused the path or mask.
    int ExitStatus() const { return FExitStatus; }

    /// True from the moment a run is started until its end has been shown.
    bool Running() const { return FRunning; }
    /// The progress the status bar draws: the file in hand (from 0) of how many; 0 files when
    /// no run is compressing.
    int FileIndex() const { return FFileIndex; }
    int FileCount() const { return FFileCount; }
    /// The engine entry of the window's runs; tests put one here that waits or fails.
    void SetOptimizer(batch::TOptimizer optimizer) { FOptimizer = optimizer; }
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

    /// Shows the running state on the actions: Optimize, Options, Preview and Restore off and
    /// Stop on during a run.
    void OptimizeActionUpdate();
    /// Removes every result row and forgets the rows' sort order.
    void ClearResultItems();
    /// Adds one row at the end of the results.
    virtual void AddResultItem(const batch::TFileItem& item);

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
    /// The request of the user's choice as the controls hold it.
    batch::TRunRequest RequestOfChoice(bool dryRun) const;
    /// Shows the warning about the choice, then focuses the field at fault.
    void ShowWarning(const batch::TRequestProblem& problem);
    /// Asks whether to run; true unless the answer is No.
    bool Confirm(const batch::TRunRequest& request);
    /// Puts the choice at the top of the recent lists, in the boxes and the options.
    void UpdateRecentLists(const batch::TRunRequest& request);
    // The run's events, on the window's thread.
    void RunStarted();
    void ScanProgress(bool finished);
    void FileStarted(int index, int count, const std::string& path);
    void RunEnded(const batch::TRunEnd& end);
    void SetStatusText(int panel, const QString& text);

    void NameControls();
    void CreateAdPanel();
    void CreateToolBar();
    void CreateMainPanel();
    void PlaceAdOverlays();
    QComboBox* ComboBoxOf(batch::TRequestField field) const;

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
    std::unique_ptr<TRunBridge> FBridge;    // hands the run's events to the window's thread
    std::unique_ptr<batch::TBatchRun> FRun; // the current or last run
    batch::TStopToken FStop;                // Stop and a close during a run
    batch::TOptimizer FOptimizer = batch::OptimizePage;
    std::thread FWorker; // runs the batch; joined when the run has ended
    bool FRunning = false;
    bool FCommandLine = false; // started with a path: one unattended run, nothing stored
    bool FNoConfirm = false;   // and -y: no question
    int FFileIndex = 0;
    int FFileCount = 0;
    bool FAutoRunning = false;   // an unattended start's run is going on
    bool FCloseAfterRun = false; // a close was asked for during the run
    QButtonGroup* FChoiceGroup = nullptr;
    bool FShown = false;

    // Fields of the window.
    std::uint8_t FLastState = 0; // as stored: 0 normal, 2 maximized; 1 only if started minimized
    int FLastWidth = 0;
    int FLastHeight = 0;
    int FSortColumn = 0;
};

} // namespace brv::ui
