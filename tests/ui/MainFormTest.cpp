// The main window driven as a user drives it, on real temporary folders and the real settings
// store (a private XDG_CONFIG_HOME per test program). Every message box is answered by a preset,
// so none is ever shown.

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <semaphore>
#include <sstream>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "batch/FileItem.h"
#include "batch/Run.h"
#include "settings/OptionsIO.h"
#include "settings/Registry.h"
#include "tests/ui/Control.h"
#include "ui/Main.h"
#include "ui/MessageBox.h"
#include "ui/ResultsList.h"
#include "ui/StatusBar.h"
#include "ui/WindowsXPLib.h"

using brv::batch::TFileItem;
using brv::settings::ProgramOptions;
using brv::test::Control;
using brv::ui::TMainForm;
using brv::ui::TMessageAnswer;
using brv::ui::TMessageBox;
using brv::ui::TMessageKind;
using brv::ui::TResultsList;
using brv::ui::TStatusBar;

namespace {

// Reads the literal as UTF-8, which the Chinese expected texts need.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

void WriteFile(const QString& path, const std::string& content)
{
    // Parent folders are created first, so a path such as site/deep/4.html can be written in one
    // call; binary mode keeps the line ends as given.
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()).parent_path());
    std::ofstream(path.toStdString(), std::ios::binary) << content;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Reads the file as raw bytes, so the tests can prove that a page or the settings store is
    // unchanged byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::int64_t SizeOf(const QString& path)
{
    // std::filesystem::file_size throws on a missing path, so this is only called on files the
    // test has just written or run over.
    return static_cast<std::int64_t>(std::filesystem::file_size(path.toStdString()));
}

// The window's controls that most tests use, by their names.
QComboBox* Combo(const TMainForm& form, const char* name)
{
    return Control<QComboBox>(form, name);
}

QRadioButton* Radio(const TMainForm& form, const char* name)
{
    return Control<QRadioButton>(form, name);
}

QAction* Action(const TMainForm& form, const char* name)
{
    return Control<QAction>(form, name);
}

TResultsList* List(const TMainForm& form)
{
    return Control<TResultsList>(form, "FileListView");
}

// A window whose AfterRow runs after each result row is added, inside the run; tests use it to
// press Stop or close the window between two files.
class TTestForm : public TMainForm
{
public:
    using TMainForm::TMainForm;
    // Empty by default; when set, it gets the list's row count after each row, so 1 means the
    // first row has just been added.
    std::function<void(int)> AfterRow;

    void AddResultItem(const TFileItem& item) override
    {
        // The base adds the row first, so the count passed on already includes this item.
        TMainForm::AddResultItem(item);
        if (AfterRow) {
            AfterRow(List(*this)->RowCount());
        }
    }
};

// The engine as the window's runs use it, except that the second file waits in the worker until
// the test lets it go: a Stop or a close then comes while that file is in hand.
std::atomic<int> GPagesOptimized = 0;
// Both semaphores start at zero: the worker releases InHand when it reaches the second page and
// then blocks on Gate until the test releases it.
std::binary_semaphore GSecondFileInHand{0};
std::binary_semaphore GSecondFileGate{0};

std::string GatedOptimizer(std::string_view page, const brv::engine::TSwitches& switches)
{
    // The counter is global and each test resets it to 0 before its run; only the call that makes
    // it 2 waits, and every other page goes straight through.
    if (++GPagesOptimized == 2) {
        GSecondFileInHand.release();
        GSecondFileGate.acquire();
    }
    return brv::batch::OptimizePage(page, switches);
}

// Triggers Optimize and waits until the run on the worker thread has ended.
bool RunToTheEnd(TMainForm& form)
{
    QSignalSpy finished(&form, &TMainForm::RunFinished);
    Action(form, "OptimizeAction")->trigger();
    // True only if RunFinished came before QSignalSpy's default wait timeout.
    return finished.wait();
}

// A page with room to shrink, of a size told by lines.
std::string Page(int lines)
{
    // Every line has doubled blanks, a quoted attribute and a comment, so each page can shrink,
    // and more lines give a larger file.
    std::string page = "<html>  <body>\n";
    for (int i = 0; i < lines; ++i) {
        page += "  <p   class=\"x\">  some   text  </p>  <!-- note -->\n";
    }
    return page + "</body>  </html>\n";
}

// The named control that holds the window's focus (an editable combo box focuses its line edit).
QString FocusedControl(const TMainForm& form)
{
    const QWidget* widget = form.focusWidget();
    // An unnamed focus widget, such as the line edit inside a combo box, is traced up to its
    // nearest named parent; with no named ancestor the result is empty.
    while (widget != nullptr && widget->objectName().isEmpty()) {
        widget = widget->parentWidget();
    }
    return widget != nullptr ? widget->objectName() : QString();
}

QString PanelText(const TMainForm& form, int panel)
{
    // In the tests below, panel 0 holds the file count and panel 1 the totals or a status message.
    return Control<TStatusBar>(form, "StatusBar")->Panel(panel)->Text();
}

} // namespace

class MainFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void FirstStartShowsDefaults();
    void HiddenAdvertisingWhenStoreSaysSo();
    void SettingsFileThatIsAPipeIsToldInTheStatusBar();
    void EditingSelectsItsSide();
    void WarningsNameTheFieldAndRunNothing_data();
    void WarningsNameTheFieldAndRunNothing();
    void FolderRunListsFilesAndTotals();
    void DeclinedConfirmationKeepsRecentEntriesOnly();
    void HeaderClicksSortOnceAndToggle();
    void StopBetweenFilesFinishesTheCurrentOne();
    void CloseDuringRunClosesAtTheEnd();
    void UnattendedStartRunsClosesAndStoresNothing_data();
    void UnattendedStartRunsClosesAndStoresNothing();
    void UnattendedStartWithAPageTheCheckLeavesExitsZero();
    void SettingsStoredAtCloseAndRestored();
    void MaximizedThenMinimizedStoresLastStates();
    void FileBrowseKeepsFilterIndexAlsoOnCancel();
    void FolderBrowseFillsTheFolderSide();

private:
    std::unique_ptr<TTestForm> Start(const QStringList& arguments = {QStringLiteral("brv")});
    QString MakeSite(int files);

    // Created fresh in init and destroyed in cleanup, so each test has a temporary folder of its
    // own.
    std::unique_ptr<QTemporaryDir> FTemp;
};

void MainFormTest::init()
{
    FTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(FTemp->isValid());
    // The settings file and the in-memory options are both cleared, so every test starts as a
    // first start unless it stores something itself.
    std::filesystem::remove(brv::settings::SettingsFilePath());
    ProgramOptions = {};
    // No preset answer is pending at the start; tests set one just before the action that asks.
    TMessageBox::SetNextAnswer(TMessageAnswer::None);
}

void MainFormTest::cleanup()
{
    // A preset left over means a box the test expected was never asked for.
    TMessageBox::SetNextAnswer(TMessageAnswer::None);
    // Destroying the QTemporaryDir removes the folder and the sites the test made in it.
    FTemp.reset();
}

std::unique_ptr<TTestForm> MainFormTest::Start(const QStringList& arguments)
{
    auto form = std::make_unique<TTestForm>(arguments);
    form->show();
    // A window that is never exposed only warns here, and the checks that follow fail on their
    // own.
    if (!QTest::qWaitForWindowExposed(form.get())) {
        qWarning("the window was not exposed");
    }
    return form;
}

// A folder "site" with files 1.htm ... n.htm of growing sizes, and a file the mask leaves out.
QString MainFormTest::MakeSite(int files)
{
    const QString site = FTemp->filePath(QStringLiteral("site"));
    for (int i = 1; i <= files; ++i) {
        // File i holds Page(i * 3): 1.htm has 3 lines, 2.htm 6 and 3.htm 9, so sizes grow with the
        // number.
        WriteFile(site + QStringLiteral("/%1.htm").arg(i), Page(i * 3));
    }
    // notes.txt matches neither *.htm nor *.html, so folder runs list only the pages.
    WriteFile(site + QStringLiteral("/notes.txt"), "  not   a page  \n");
    return site;
}

void MainFormTest::FirstStartShowsDefaults()
{
    auto form = Start();
    QCOMPARE(form->windowTitle(), QStringLiteral("Brevitor"));
    QCOMPARE(Combo(*form, "MaskComboBox")->currentText(), QStringLiteral("*.htm;*.html"));
    QCOMPARE(Combo(*form, "MaskComboBox")->count(), 1);
    QCOMPARE(Combo(*form, "MaskComboBox")->itemText(0), QStringLiteral("*.htm;*.html"));
    QCOMPARE(Combo(*form, "FileComboBox")->count(), 0);
    QCOMPARE(Combo(*form, "FileComboBox")->currentText(), QString());
    QCOMPARE(Combo(*form, "FolderComboBox")->currentText(), QString());
    QVERIFY(Control<QCheckBox>(*form, "SubFoldersCheckBox")->isChecked());
    QVERIFY(Radio(*form, "FileRadioButton")->isChecked());
    // On a first start the file side is selected and its combo box holds the focus.
    QCOMPARE(FocusedControl(*form), QStringLiteral("FileComboBox"));
    QCOMPARE(form->size(), QSize(630, 460));
    QVERIFY(Control<QFrame>(*form, "AdPanel")->isVisible());
    QCOMPARE(Control<QLabel>(*form, "LogvaneImageXP")->isVisible(), brv::ui::IsWinXP());
    QCOMPARE(Control<QLabel>(*form, "LogvaneImage")->isVisible(), !brv::ui::IsWinXP());
    QVERIFY(Action(*form, "OptimizeAction")->isEnabled());
    QVERIFY(!Action(*form, "StopAction")->isEnabled());
    // The five default widths pair with the five captions by column index.
    const int defaults[] = {130, 200, 80, 80, 50};
    const char* captions[] = {"名称", "路径", "原始大小", "压缩大小", "比率"};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(List(*form)->Width(column), defaults[column]);
        QCOMPARE(List(*form)->headerItem()->text(column), U(captions[column]));
    }
    QCOMPARE(List(*form)->headerItem()->textAlignment(2) & Qt::AlignRight, Qt::AlignRight);
    // Every caption of the choice fits whole in its control.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{Radio(*form, "FileRadioButton"),
                                                 Radio(*form, "FolderRadioButton"),
                                                 Control<QCheckBox>(*form, "SubFoldersCheckBox")}) {
        // A control narrower than its size hint would clip its caption; the failure message names
        // that caption.
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    }
}

void MainFormTest::HiddenAdvertisingWhenStoreSaysSo()
{
    {
        // The store is written in its own scope and released before the window starts, so the
        // window reads the stored flag when it builds itself.
        brv::settings::TRegistry store;
        store.OpenKey("Software", true);
        store.OpenKey("Brevitor", true);
        store.WriteBool("ShowAd", false);
    }
    auto form = Start();
    QVERIFY(!Control<QFrame>(*form, "AdPanel")->isVisible());
    // With the ad panel hidden, the CoolBar sits at the very top of the window, at y 0.
    QCOMPARE(Control<QWidget>(*form, "CoolBar")->y(), 0);
}

// A pipe as the settings file is passed by: the window starts on the defaults, says why in its
// status bar, and leaves the pipe as it is when it closes.
void MainFormTest::SettingsFileThatIsAPipeIsToldInTheStatusBar()
{
    const std::filesystem::path store = brv::settings::SettingsFilePath();
    std::filesystem::create_directories(store.parent_path());
    // mkfifo returns 0 on success; the named pipe stands where the settings file would be.
    QCOMPARE(::mkfifo(store.c_str(), 0600), 0);
    {
        auto form = Start();
        QCOMPARE(PanelText(*form, 1), U("设置文件不是普通文件,已使用默认设置"));
        // An interactive close stores settings; the is_fifo check after this scope shows that the
        // pipe was not replaced by a file.
        form->close();
    }
    QVERIFY(std::filesystem::is_fifo(store));
    std::filesystem::remove(store);
}

void MainFormTest::EditingSelectsItsSide()
{
    auto form = Start();
    // Types one character into the combo box's line edit, which counts as the user editing that
    // field.
    const auto type = [](QComboBox* comboBox) { QTest::keyClicks(comboBox->lineEdit(), "x"); };
    type(Combo(*form, "MaskComboBox"));
    QVERIFY(Radio(*form, "FolderRadioButton")->isChecked());
    type(Combo(*form, "FileComboBox"));
    QVERIFY(Radio(*form, "FileRadioButton")->isChecked());
    type(Combo(*form, "FolderComboBox"));
    QVERIFY(Radio(*form, "FolderRadioButton")->isChecked());
    Radio(*form, "FileRadioButton")->setChecked(true);
    auto* subFolders = Control<QCheckBox>(*form, "SubFoldersCheckBox");
    // The click lands 8 pixels in, on the box rather than its caption, and unchecks the box, which
    // starts checked.
    QTest::mouseClick(
        subFolders, Qt::LeftButton, {}, QPoint(8, subFolders->height() / 2)); // on the box itself
    QVERIFY(Radio(*form, "FolderRadioButton")->isChecked());
    // Selecting a side changes nothing else.
    Radio(*form, "FileRadioButton")->click();
    // The x typed earlier was appended to the default mask, giving *.htm;*.htmlx, and clicking the
    // file side leaves it there.
    QCOMPARE(Combo(*form, "MaskComboBox")->currentText(), QStringLiteral("*.htm;*.htmlx"));
    QVERIFY(!subFolders->isChecked());
}

void MainFormTest::WarningsNameTheFieldAndRunNothing_data()
{
    QTest::addColumn<bool>("fileMode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // "@" stands for the temporary folder.
    QTest::newRow("blank file") << true << "   "
                                << "*.htm"
                                << "" << U("未指定文件          ") << "FileComboBox";
    QTest::newRow("missing file") << true << "@/none.htm"
                                  << "*.htm"
                                  << "" << U("文件不存在        ") << "FileComboBox";
    // A folder given as the file gets the same warning as a missing file.
    QTest::newRow("folder as file") << true << "@"
                                    << "*.htm"
                                    << "" << U("文件不存在        ") << "FileComboBox";
    // The mask is checked before the folder: with both blank, only the mask warning is shown and
    // the mask gets the focus.
    QTest::newRow("mask before folder") << false << ""
                                        << " "
                                        << "" << U("必须指定过滤          ") << "MaskComboBox";
    QTest::newRow("blank folder") << false << ""
                                  << "*.htm"
                                  << "  " << U("未指定文件夹          ") << "FolderComboBox";
    QTest::newRow("missing folder") << false << ""
                                    << "*.htm"
                                    << "@/none" << U("文件夹不存在        ") << "FolderComboBox";
}

void MainFormTest::WarningsNameTheFieldAndRunNothing()
{
    QFETCH(bool, fileMode);
    QFETCH(QString, file);
    QFETCH(QString, mask);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto form = Start();
    // QString::replace changes the fetched copy in place and returns it, so @ becomes the
    // temporary folder's path.
    Combo(*form, "FileComboBox")->setEditText(file.replace(QLatin1Char('@'), FTemp->path()));
    Combo(*form, "MaskComboBox")->setEditText(mask);
    Combo(*form, "FolderComboBox")->setEditText(folder.replace(QLatin1Char('@'), FTemp->path()));
    (fileMode ? Radio(*form, "FileRadioButton") : Radio(*form, "FolderRadioButton"))
        ->setChecked(true);
    // Focus is moved to the browse button first, so the focus check below shows that the warning
    // moved it to the named field.
    Control<QPushButton>(*form, "FileBrowseButton")->setFocus();
    // The count taken before the trigger lets the test check that exactly one box was asked for.
    const int shown = TMessageBox::ShownCount();

    // Ok dismisses the single warning box the invalid field raises.
    TMessageBox::SetNextAnswer(TMessageAnswer::Ok);
    Action(*form, "OptimizeAction")->trigger();

    QCOMPARE(TMessageBox::ShownCount(), shown + 1);
    QCOMPARE(TMessageBox::LastShown().Kind, TMessageKind::Warning);
    QCOMPARE(TMessageBox::LastShown().Caption, QStringLiteral("Brevitor"));
    QCOMPARE(TMessageBox::LastShown().Text, message);
    QCOMPARE(FocusedControl(*form), focus);
    // Neither the file nor the folder combo box gains a recent entry, and no row is listed: a
    // warned run does nothing.
    QCOMPARE(Combo(*form, "FileComboBox")->count() + Combo(*form, "FolderComboBox")->count(), 0);
    QCOMPARE(List(*form)->RowCount(), 0);
}

void MainFormTest::FolderRunListsFilesAndTotals()
{
    const QString site = MakeSite(3);
    // A file in a subfolder with the .html extension shows that the mask's second pattern and the
    // default subfolder setting both take effect.
    WriteFile(site + QStringLiteral("/deep/4.html"), Page(1));
    const std::int64_t before[] = {SizeOf(site + "/1.htm"),
                                   SizeOf(site + "/2.htm"),
                                   SizeOf(site + "/3.htm"),
                                   SizeOf(site + "/deep/4.html")};
    auto form = Start();
    Combo(*form, "MaskComboBox")->setEditText(QStringLiteral("*.htm;*.html"));
    Combo(*form, "FolderComboBox")->setEditText(site);
    QVERIFY(Radio(*form, "FolderRadioButton")->isChecked()); // typing a folder selects its side

    // Yes answers the confirmation question, the only box this run asks for.
    TMessageBox::SetNextAnswer(TMessageAnswer::Yes);
    QVERIFY(RunToTheEnd(*form));

    QCOMPARE(TMessageBox::LastShown().Kind, TMessageKind::Question);
    QCOMPARE(TMessageBox::LastShown().Caption, U("确认   "));
    QCOMPARE(TMessageBox::LastShown().Text,
             U("压缩文件在        ") + site + U(" ?\r\r备份被允许\r备份文件夹是            ") +
                 site + QStringLiteral(".bak"));
    brv::ui::TResultsList& list = *List(*form);
    QCOMPARE(list.RowCount(), 4);
    const QString names[] = {"1.htm", "2.htm", "3.htm", "4.html"};
    // Shown from the run's folder down; the whole path is in the tooltip.
    const QString folders[] = {".", ".", ".", "deep"};
    std::int64_t totalOld = 0;
    std::int64_t totalNew = 0;
    for (int row = 0; row < 4; ++row) {
        const QTreeWidgetItem* item = list.topLevelItem(row);
        const QString path = site + (row == 3 ? "/deep/" : "/") + names[row];
        const std::int64_t after = SizeOf(path);
        QVERIFY(after < before[row]);
        QCOMPARE(item->text(0), names[row]);
        QCOMPARE(item->text(1), folders[row]);
        QCOMPARE(item->toolTip(1), path);
        // The size columns use the batch's own FormatSize, so the test compares against the same
        // formatting the list uses.
        QCOMPARE(item->text(2), QString::fromStdString(brv::batch::FormatSize(before[row])));
        QCOMPARE(item->text(3), QString::fromStdString(brv::batch::FormatSize(after)));
        // The ratio is the new size over the old, rounded to a whole percent: 634 bytes after 1000
        // before gives 63.4, shown as 63%.
        const long double ratio = static_cast<long double>(after) / before[row];
        QCOMPARE(item->text(4),
                 QStringLiteral("%1%").arg(static_cast<double>(std::nearbyint(ratio * 100))));
        QVERIFY(!item->icon(0).isNull());
        totalOld += before[row];
        totalNew += after;
    }
    QCOMPARE(PanelText(*form, 0), U(" 4 文件已压缩        "));
    // The total ratio is taken over the summed sizes, not averaged over the rows.
    const double percent =
        std::nearbyint(100.0 * static_cast<double>(totalNew) / static_cast<double>(totalOld));
    QCOMPARE(PanelText(*form, 1),
             U(" 原始大小: ") + QString::fromStdString(brv::batch::FormatSize(totalOld)) +
                 U(";  压缩大小:    ") + QString::fromStdString(brv::batch::FormatSize(totalNew)) +
                 U(";  比率:  ") + QString::number(percent) + QLatin1Char('%'));
    // Panel 0 is owner-drawn only while a run is going, so it is plain again here.
    QVERIFY(!Control<TStatusBar>(*form, "StatusBar")->Panel(0)->OwnerDraw());
    QVERIFY(Action(*form, "OptimizeAction")->isEnabled());
    QVERIFY(!Action(*form, "StopAction")->isEnabled());
    // The backup keeps the folder tree: the file from deep is found under site.bak/deep.
    QVERIFY(std::filesystem::exists((site + QStringLiteral(".bak/deep/4.html")).toStdString()));
    // The run's folder and mask become the first entries of their combo boxes' recent lists.
    QCOMPARE(Combo(*form, "FolderComboBox")->itemText(0), site);
    QCOMPARE(Combo(*form, "MaskComboBox")->itemText(0), QStringLiteral("*.htm;*.html"));
    QCOMPARE(Combo(*form, "FolderComboBox")->currentText(), site);
}

void MainFormTest::DeclinedConfirmationKeepsRecentEntriesOnly()
{
    const QString site = MakeSite(1);
    const QString page = site + QStringLiteral("/1.htm");
    const std::string content = ReadFile(page.toStdString());
    auto form = Start();
    Combo(*form, "FileComboBox")->setEditText(page);
    // With backups off, the confirmation text says so and names no backup folder.
    ProgramOptions.Backup = false;

    // No declines the run, yet the path still becomes the first recent entry while the page stays
    // byte for byte as it was.
    TMessageBox::SetNextAnswer(TMessageAnswer::No);
    Action(*form, "OptimizeAction")->trigger();

    QCOMPARE(TMessageBox::LastShown().Text,
             U("压缩文件      ") + page + U(" ?\r\r备份被禁止        "));
    QCOMPARE(List(*form)->RowCount(), 0);
    QCOMPARE(ReadFile(page.toStdString()), content);
    QCOMPARE(Combo(*form, "FileComboBox")->itemText(0), page);
    QCOMPARE(Combo(*form, "FileComboBox")->currentText(), page);
}

void MainFormTest::HeaderClicksSortOnceAndToggle()
{
    auto form = Start();
    using brv::batch::MakeFileItem;
    form->AddResultItem(MakeFileItem("/w/b/mid.htm", 500, 100));   // 20%
    form->AddResultItem(MakeFileItem("/w/a/small.htm", 100, 90));  // 90%
    form->AddResultItem(MakeFileItem("/w/c/big.htm", 900, 450));   // 50%
    form->AddResultItem(MakeFileItem("/w/d/broken.htm", 300, -1)); // Error, sizes -1
    QHeaderView* header = List(*form)->header();
    // Finds the header section whose caption matches and clicks 5 pixels inside it; a caption that
    // is not found fails the test.
    const auto click = [&](const char* caption) {
        for (int column = 0; column < 5; ++column) {
            if (List(*form)->headerItem()->text(column) == U(caption)) {
                const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        QFAIL(caption);
    };
    const auto order = [&] {
        QStringList names;
        for (int row = 0; row < List(*form)->RowCount(); ++row) {
            names << QString::fromStdString(List(*form)->FileItemAt(row).FileName);
        }
        return names.join(QLatin1Char(' '));
    };

    click("原始大小");
    // SortColumn is the 1-based column, negative for descending: original size is column 2, so 3,
    // and -3 after a second click.
    QCOMPARE(form->SortColumn(), 3);
    // Ascending by original size: broken.htm first with its -1, then small 100, mid 500, big 900.
    QCOMPARE(order(), QStringLiteral("broken.htm small.htm mid.htm big.htm"));
    click("原始大小");
    QCOMPARE(form->SortColumn(), -3);
    QCOMPARE(order(), QStringLiteral("big.htm mid.htm small.htm broken.htm"));
    click("原始大小");
    QCOMPARE(form->SortColumn(), 3);
    QCOMPARE(order(), QStringLiteral("broken.htm small.htm mid.htm big.htm"));
    // A failed row keeps the ratio of the sizes handed over (-1 / 300), below every other.
    click("比率");
    // Ratio is column 4, so 5; ascending, mid at 20% and big at 50% come before small at 90%.
    QCOMPARE(form->SortColumn(), 5);
    QCOMPARE(order(), QStringLiteral("broken.htm mid.htm big.htm small.htm"));

    // The list does not stay sorted: a later row goes to the end.
    form->AddResultItem(MakeFileItem("/w/e/tiny.htm", 10, 1));
    QCOMPARE(order(), QStringLiteral("broken.htm mid.htm big.htm small.htm tiny.htm"));
}

void MainFormTest::StopBetweenFilesFinishesTheCurrentOne()
{
    const QString site = MakeSite(5);
    const std::string untouched = ReadFile((site + QStringLiteral("/3.htm")).toStdString());
    auto form = Start();
    Combo(*form, "MaskComboBox")->setEditText(QStringLiteral("*.htm"));
    Combo(*form, "FolderComboBox")->setEditText(site);
    // The page counter is global, so it is reset before each run so that the gate falls on this
    // run's second page.
    GPagesOptimized = 0;
    form->SetOptimizer(GatedOptimizer);
    bool runningState = false;
    form->AfterRow = [&](int rows) {
        if (rows == 2) {
            // the second file's row: the run still shows itself, at file 2 of 5
            runningState = Action(*form, "StopAction")->isEnabled() &&
                           !Action(*form, "OptimizeAction")->isEnabled() &&
                           !Action(*form, "OptionsAction")->isEnabled() &&
                           Control<TStatusBar>(*form, "StatusBar")->Panel(0)->OwnerDraw() &&
                           form->FileCount() == 5 && form->FileIndex() == 1;
        }
        // On the first row this handler blocks until the worker holds page 2, presses Stop and
        // only then lets the worker finish that page.
        if (rows == 1) {
            // Pressed while file 2 is in hand: it is finished, no further file starts.
            GSecondFileInHand.acquire();
            Action(*form, "StopAction")->trigger();
            GSecondFileGate.release();
        }
    };

    TMessageBox::SetNextAnswer(TMessageAnswer::Yes);
    QVERIFY(RunToTheEnd(*form));

    QVERIFY(runningState);
    // Two rows, page 1 and the page in hand at the Stop; 3.htm is read back to show that it was
    // never started.
    QCOMPARE(List(*form)->RowCount(), 2);
    QCOMPARE(ReadFile((site + QStringLiteral("/3.htm")).toStdString()), untouched);
    QCOMPARE(PanelText(*form, 0), U(" 2 文件已压缩        "));
    // How far the run got comes before the totals.
    QVERIFY2(PanelText(*form, 1).startsWith(U("已停止，已完成 2/5 个文件； 原始大小: ")),
             qPrintable(PanelText(*form, 1)));
    // After the run the file count is back to 0 and the window stays open.
    QCOMPARE(form->FileCount(), 0);
    QVERIFY(!form->Running());
    QVERIFY(form->isVisible());
    QVERIFY(Action(*form, "OptimizeAction")->isEnabled());
}

void MainFormTest::CloseDuringRunClosesAtTheEnd()
{
    const QString site = MakeSite(4);
    auto form = Start();
    Combo(*form, "MaskComboBox")->setEditText(QStringLiteral("*.htm"));
    Combo(*form, "FolderComboBox")->setEditText(site);
    GPagesOptimized = 0;
    form->SetOptimizer(GatedOptimizer);
    bool refused = false;
    form->AfterRow = [&](int rows) {
        if (rows == 1) {
            GSecondFileInHand.acquire();
            form->close();
            // The close is refused while the run is still going, so the window is still visible
            // right after close().
            refused = form->isVisible();
            GSecondFileGate.release();
        }
    };

    TMessageBox::SetNextAnswer(TMessageAnswer::Yes);
    // Only the confirmation box is expected, one more than before the run.
    const int shown = TMessageBox::ShownCount() + 1;
    QVERIFY(RunToTheEnd(*form));

    QVERIFY(refused);
    // The refused close is carried out once the run ends, without asking again.
    QVERIFY(!form->isVisible());
    QCOMPARE(TMessageBox::ShownCount(), shown); // no further question at the close
    QCOMPARE(List(*form)->RowCount(),
             2); // the file in hand at the close is finished
    QCOMPARE(PanelText(*form, 0), U(" 2 文件已压缩        "));
    // An interactive start stores its settings at the close, even one that ended a run.
    brv::settings::LoadOptions();
    QCOMPARE(QString::fromStdString(ProgramOptions.Folders[1]), site);
}

void MainFormTest::UnattendedStartRunsClosesAndStoresNothing_data()
{
    QTest::addColumn<QString>("path"); // below the sample folder
    QTest::addColumn<QString>("switches");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("box"); // the text of the one box shown, if any
    QTest::addColumn<int>("status");  // the exit status the start gives

    QTest::newRow("-y runs without a question")
        << ""
        << "-y -b-" << int(TMessageAnswer::Yes) << 2 << "" << 0;
    QTest::newRow("asked and declined") << ""
                                        << "-b-" << int(TMessageAnswer::No) << 0 << "?" << 0;
    // Ok dismisses the warning, and the start then closes with exit status 2 and no row listed.
    QTest::newRow("missing file warns, then closes with status 2")
        << "/none.htm"
        << "-y" << int(TMessageAnswer::Ok) << 0 << U("文件不存在        ") << 2;
    // Each argument is one token: this is a file of that name, never the folder before the quote.
    QTest::newRow("a name with a quote and a blank is that name")
        << "/a\" b"
        << "-y" << int(TMessageAnswer::Ok) << 0 << U("文件不存在        ") << 2;
}

// Removing the DOCTYPE would put the page in quirks mode: the check leaves it, which is no failure.
void MainFormTest::UnattendedStartWithAPageTheCheckLeavesExitsZero()
{
    const QString page = FTemp->filePath(QStringLiteral("site/a.htm"));
    WriteFile(page, "<!DOCTYPE html>\n<p>  x  </p>\n");
    // -d+ asks for the DOCTYPE to be removed and -b- skips the backup; the page is listed as one
    // row but left as it was.
    auto form = std::make_unique<TTestForm>(QStringList{QStringLiteral("brv"),
                                                        page,
                                                        QStringLiteral("-y"),
                                                        QStringLiteral("-d+"),
                                                        QStringLiteral("-b-")});
    form->show();
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
    QCOMPARE(List(*form)->RowCount(), 1);
    QCOMPARE(form->ExitStatus(), 0);
    QCOMPARE(ReadFile(page.toStdString()), std::string("<!DOCTYPE html>\n<p>  x  </p>\n"));
}

void MainFormTest::UnattendedStartRunsClosesAndStoresNothing()
{
    QFETCH(QString, path);
    QFETCH(QString, switches);
    QFETCH(int, answer);
    QFETCH(int, rows);
    QFETCH(QString, box);
    QFETCH(int, status);
    const QString site = MakeSite(2);
    // A stored state that the command line must not overwrite.
    ProgramOptions = {};
    // LoadOptions runs on cleared options, so what is saved is the store's values plus the five
    // set below.
    brv::settings::LoadOptions();
    ProgramOptions.MaskValue = "*.txt";
    ProgramOptions.Backup = true;
    ProgramOptions.OptimizeFile = true;
    ProgramOptions.WindowWidth = 700;
    ProgramOptions.WindowHeight = 500;
    brv::settings::SaveOptions();
    // The saved bytes are kept so the end of the test can show that the start wrote nothing to the
    // store.
    const std::string stored = ReadFile(brv::settings::SettingsFilePath());
    const int shown = TMessageBox::ShownCount();

    TMessageBox::SetNextAnswer(static_cast<TMessageAnswer>(answer));
    QStringList arguments{QStringLiteral("brv"), site + path, QStringLiteral("-m*.htm")};
    // Switches are split on single blanks, so "-y -b-" becomes two arguments.
    arguments += switches.split(QLatin1Char(' '));
    // Shown without waiting for the window to be exposed: it may close itself before that.
    auto form = std::make_unique<TTestForm>(arguments);
    form->show();

    // An empty path names the site folder itself and selects the folder side; a path below it
    // selects the file side.
    QCOMPARE(Radio(*form, "FolderRadioButton")->isChecked(), path.isEmpty());
    // The -m switch sets the mask shown, *.htm, over the stored *.txt.
    QCOMPARE(Combo(*form, "MaskComboBox")->currentText(), QStringLiteral("*.htm"));
    // The unattended start closes by itself; the test polls for up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
    QCOMPARE(List(*form)->RowCount(), rows);
    QCOMPARE(TMessageBox::ShownCount() - shown, box.isEmpty() ? 0 : 1);
    if (box.size() > 1) {
        QCOMPARE(TMessageBox::LastShown().Text, box);
    }
    QCOMPARE(form->ExitStatus(), status);
    QVERIFY(!std::filesystem::exists((site + QStringLiteral(".bak")).toStdString()));
    // The store is unchanged byte for byte, though the window closed with a different mask and
    // side than those stored.
    QCOMPARE(ReadFile(brv::settings::SettingsFilePath()), stored);
}

void MainFormTest::SettingsStoredAtCloseAndRestored()
{
    {
        auto form = Start();
        form->resize(720, 520);
        // The resize is applied through events, so the test polls until the window has recorded
        // the new width before going on.
        QTRY_COMPARE(form->LastWidth(), 720);
        Combo(*form, "MaskComboBox")->setEditText(QStringLiteral("*.shtml"));
        // Typing the mask selected the folder side, which is stored and comes back with the focus
        // on the folder combo box.
        QVERIFY(Radio(*form, "FolderRadioButton")->isChecked());
        Control<QCheckBox>(*form, "SubFoldersCheckBox")->setChecked(false);
        List(*form)->SetWidth(1, 260);
        List(*form)->SetWidth(4, 70);
        QVERIFY(form->close());
    }
    // The options are cleared so the second window can get these values only from the stored file.
    ProgramOptions = {};
    auto form = Start();
    QCOMPARE(form->size(), QSize(720, 520));
    QVERIFY(Radio(*form, "FolderRadioButton")->isChecked());
    QCOMPARE(FocusedControl(*form), QStringLiteral("FolderComboBox"));
    QCOMPARE(Combo(*form, "MaskComboBox")->currentText(), QStringLiteral("*.shtml"));
    QVERIFY(!Control<QCheckBox>(*form, "SubFoldersCheckBox")->isChecked());
    QCOMPARE(List(*form)->Width(1), 260);
    QCOMPARE(List(*form)->Width(4), 70);
    // Column 0 was never changed and comes back at its default width of 130.
    QCOMPARE(List(*form)->Width(0), 130);
}

void MainFormTest::MaximizedThenMinimizedStoresLastStates()
{
    {
        auto form = Start();
        form->resize(700, 480);
        QTRY_COMPARE(form->LastWidth(), 700);
        form->setWindowState(Qt::WindowMaximized);
        // Maximizing is recorded as state 2, while the last normal size, 700 by 480, is kept.
        QTRY_COMPARE(form->LastState(), std::uint8_t{2});
        form->setWindowState(Qt::WindowMinimized);
        // A short wait lets the minimize be handled before the close; the stored state stays 2,
        // the maximized one.
        QTest::qWait(50);
        QVERIFY(form->close());
    }
    ProgramOptions = {};
    brv::settings::LoadOptions();
    QCOMPARE(ProgramOptions.WindowState, std::uint8_t{2});
    QCOMPARE(ProgramOptions.WindowWidth, 700);
    QCOMPARE(ProgramOptions.WindowHeight, 480);
    auto form = Start();
    QVERIFY(form->windowState().testFlag(Qt::WindowMaximized));
}

namespace {

// Runs action on the file dialog once its modal loop runs; a dialog the action leaves open is
// rejected, so that a failing test cannot hang.
void WhenDialogShown(std::function<void(QFileDialog&)> action)
{
    // A zero-delay timer fires once the click's modal dialog loop is running events, so by then
    // the dialog is the active modal widget.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            qWarning("no file dialog is shown");
            return;
        }
        action(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

// The 0-based index of the filter the dialog shows.
int FilterIndex(QFileDialog& dialog)
{
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // The dialog's fileTypeCombo child gives the index; without that child the result is -1.
    return types != nullptr ? types->currentIndex() : -1;
}

} // namespace

void MainFormTest::FileBrowseKeepsFilterIndexAlsoOnCancel()
{
    const QString page = MakeSite(1) + QStringLiteral("/1.htm");
    auto form = Start();
    QString title;
    QStringList shownFilters;
    WhenDialogShown([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < types->count(); ++i) {
                shownFilters << types->itemText(i);
            }
        }
        // The index the dialog opened on is appended last, so one list comparison checks both the
        // filters and the index.
        shownFilters << QString::number(FilterIndex(dialog));
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        dialog.reject();
    });
    Control<QPushButton>(*form, "FileBrowseButton")->click();
    QCOMPARE(title, U("选择文件"));
    QCOMPARE(shownFilters,
             QStringList({U("HTML 文件 (*.htm; *.html)"),
                          U("服务器端文件 (*.shtm; *.shtml; *.stm)"),
                          U("所有文件 (*.*)"),
                          QStringLiteral("0")}));
    // The stored index counts from 1: the filter at index 1, chosen before the cancel, is stored
    // as 2.
    QCOMPARE(ProgramOptions.OpenDialogFilterIndex, 2);
    QCOMPARE(Combo(*form, "FileComboBox")->currentText(), QString());

    Radio(*form, "FolderRadioButton")->setChecked(true);
    int openedOn = -1;
    WhenDialogShown([&](QFileDialog& dialog) {
        openedOn = FilterIndex(dialog);
        dialog.selectNameFilter(dialog.nameFilters().at(0));
        dialog.selectFile(page);
        static_cast<QDialog&>(dialog).accept(); // public on the base
    });
    Control<QPushButton>(*form, "FileBrowseButton")->click();
    // The dialog reopens on the filter stored before, 0-based 1 for the stored 2.
    QCOMPARE(openedOn, 1);
    QCOMPARE(ProgramOptions.OpenDialogFilterIndex, 1);
    QCOMPARE(Combo(*form, "FileComboBox")->currentText(), page);
    // Accepting a file selects the file side, though the folder side was selected before the
    // dialog opened.
    QVERIFY(Radio(*form, "FileRadioButton")->isChecked());
}

void MainFormTest::FolderBrowseFillsTheFolderSide()
{
    const QString site = MakeSite(1);
    auto form = Start();
    Radio(*form, "FileRadioButton")->setChecked(true);
    Combo(*form, "FolderComboBox")->setEditText(QStringLiteral("typed"));
    // Typing into the folder combo box selected the folder side, so the file side is selected
    // again.
    Radio(*form, "FileRadioButton")->setChecked(true);
    QString title;
    WhenDialogShown([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    Control<QPushButton>(*form, "FolderBrowseButton")->click();
    QCOMPARE(title, U("选择文件夹   "));
    // Cancelling leaves the folder text and the selected side as they were.
    QCOMPARE(Combo(*form, "FolderComboBox")->currentText(), QStringLiteral("typed"));
    QVERIFY(Radio(*form, "FileRadioButton")->isChecked());

    WhenDialogShown([&](QFileDialog& dialog) {
        // The dialog is opened in the temporary folder and the site folder is selected in it
        // before accepting.
        dialog.setDirectory(FTemp->path());
        dialog.selectFile(site);
        static_cast<QDialog&>(dialog).accept(); // public on the base
    });
    Control<QPushButton>(*form, "FolderBrowseButton")->click();
    QCOMPARE(Combo(*form, "FolderComboBox")->currentText(), site);
    QVERIFY(Radio(*form, "FolderRadioButton")->isChecked());
}

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
