// The window's preview of a run and its restore of a backup folder, on real temporary folders.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/OptionsIO.h"
#include "tests/ui/Control.h"
#include "ui/CompareView.h"
#include "ui/Main.h"
#include "ui/MessageBox.h"
#include "ui/ResultsList.h"
#include "ui/StatusBar.h"

using brv::test::Control;
using brv::ui::TMainForm;
using brv::ui::TMessageAnswer;
using brv::ui::TMessageBox;
using brv::ui::TResultsList;
namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders; binary mode writes "\n" as one byte, so "<p>  a  </p>\n" is
// exactly 13 bytes.
void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Binary mode reads the bytes as written, so sizes and compared text match exactly.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below folder with its content and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    // Keyed by full path, so two snapshots compare regardless of iteration order; each value is
    // the content (or a folder mark) followed by the modification time, so rewriting a file shows
    // as a change whenever its timestamp moves.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[entry.path().string()] =
            (entry.is_regular_file() ? ReadFile(entry.path()) : std::string("<folder>")) +
            std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return entries;
}

bool Trigger(TMainForm& form, QAction* action)
{
    // The spy is made before the trigger so it is already listening when the run starts; wait()
    // returns true once RunFinished arrives within QSignalSpy's default timeout.
    QSignalSpy finished(&form, &TMainForm::RunFinished);
    action->trigger();
    return finished.wait();
}

} // namespace

class UndoTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test: the settings file is removed and the global record reset, then the
    // three 13-byte pages are rewritten.
    void init()
    {
        QVERIFY(FTemp.isValid());
        fs::remove(brv::settings::SettingsFilePath());
        brv::settings::ProgramOptions = {};
        FSite = fs::path(FTemp.path().toStdString()) / "site";
        WriteFile(FSite / "a.htm", "<p>  a  </p>\n");
        WriteFile(FSite / "b.htm", "<p>  b  </p>\n");
        WriteFile(FSite / "sub/c.htm", "<p>  c  </p>\n");
        // Built after the reset, so it starts from default options and no stored settings file.
        FForm = std::make_unique<TMainForm>(QStringList{QStringLiteral("brv")});
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        Control<QComboBox>(*FForm, "MaskComboBox")->setEditText(QStringLiteral("*.htm"));
        Control<QComboBox>(*FForm, "FolderComboBox")
            ->setEditText(QString::fromStdString(FSite.string()));
        // With sub-folders on, sub/c.htm is included and a run lists three rows.
        Control<QCheckBox>(*FForm, "SubFoldersCheckBox")->setChecked(true);
    }
    void cleanup()
    {
        // The form goes first, and the preset answer is cleared so it cannot answer a question in
        // the next test.
        FForm.reset();
        TMessageBox::SetNextAnswer(TMessageAnswer::None);
    }

    // Nothing is asked and nothing written; the rows say what each page would become, under a
    // banner that a real run takes away.
    void PreviewWritesNothingAndMarksTheList()
    {
        // Covers the whole temporary folder, so a backup folder created by the preview would also
        // show as a difference.
        const auto before = Snapshot(FTemp.path().toStdString());
        const int shown = TMessageBox::ShownCount();
        QVERIFY(Trigger(*FForm, Control<QAction>(*FForm, "PreviewAction")));
        // A preview asks no question: the count of shown message boxes is unchanged.
        QCOMPARE(TMessageBox::ShownCount(), shown);
        QCOMPARE(Snapshot(FTemp.path().toStdString()), before);
        auto* list = Control<TResultsList>(*FForm, "FileListView");
        QCOMPARE(list->RowCount(), 3);
        const brv::batch::TFileItem& row = list->FileItemAt(0);
        QCOMPARE(row.OldSize, 13);
        // "<p>  a  </p>\n" at 13 bytes becomes "<p>a</p>" at 8: the blanks around the text and the
        // final line break are removed.
        QCOMPARE(row.NewSize, 8);
        QVERIFY(Control<QLabel>(*FForm, "PreviewBanner")->isVisible());
        QCOMPARE(PanelText(0), QStringLiteral(" 3 文件可压缩        "));

        // A real run asks first; the preset Yes answers it.
        TMessageBox::SetNextAnswer(TMessageAnswer::Yes);
        QVERIFY(Trigger(*FForm, Control<QAction>(*FForm, "OptimizeAction")));
        QVERIFY(!Control<QLabel>(*FForm, "PreviewBanner")->isVisible());
        QCOMPARE(ReadFile(FSite / "a.htm"), std::string("<p>a</p>"));
        QCOMPARE(PanelText(0), QStringLiteral(" 3 文件已压缩        "));

        // after the run, a row's compare view shows the page as the run found it (its copy)
        // beside the page the run wrote
        list->setCurrentItem(list->topLevelItem(0));
        Control<QAction>(*list, "CompareAction")->trigger();
        auto* view = FForm->findChild<brv::ui::TCompareView*>();
        QVERIFY(view != nullptr);
        QSignalSpy compared(view, &brv::ui::TCompareView::ComparisonShown);
        // The comparison may finish before or after the spy exists, so either an already-compared
        // view or a later ComparisonShown signal passes.
        QVERIFY(view->Compared() || compared.wait());
        QCOMPARE(view->findChild<QPlainTextEdit*>(QStringLiteral("BeforeText"))->toPlainText(),
                 QStringLiteral("<p>  a  </p>\u21B5\n"));
        QCOMPARE(view->findChild<QPlainTextEdit*>(QStringLiteral("AfterText"))->toPlainText(),
                 QStringLiteral("<p>a</p>"));
    }

    // After a run, one page edited and one deleted: the list shows what the restore would do,
    // the question comes, and the restore leaves the edited page with its reason.
    void RestoreListsAsksAndKeepsEditedPages()
    {
        TMessageBox::SetNextAnswer(TMessageAnswer::Yes);
        // The run leaves its copies in the folder beside the site named with ".bak", which the
        // restore below reads.
        QVERIFY(Trigger(*FForm, Control<QAction>(*FForm, "OptimizeAction")));
        WriteFile(FSite / "b.htm", "<p>b, edited</p>\n");
        fs::remove(FSite / "sub/c.htm");

        TMessageBox::SetNextAnswer(TMessageAnswer::Yes);
        FForm->RestoreFolder(FSite.string() + ".bak");
        // Two files are counted: a.htm to restore and the deleted sub/c.htm to recreate; the
        // edited b.htm is left out.
        QVERIFY(TMessageBox::LastShown().Text.startsWith(QStringLiteral("将 2 个文件从 ")));
        QCOMPARE(ReadFile(FSite / "a.htm"), std::string("<p>  a  </p>\n"));
        // The page edited after the run keeps its edit.
        QCOMPARE(ReadFile(FSite / "b.htm"), std::string("<p>b, edited</p>\n"));
        QCOMPARE(ReadFile(FSite / "sub/c.htm"), std::string("<p>  c  </p>\n"));
        const TResultsList& list = *Control<TResultsList>(*FForm, "FileListView");
        QCOMPARE(list.RowCount(), 3);
        // Row 1 is b.htm; its tooltip in column 4 gives the reason it was not restored.
        QCOMPARE(list.topLevelItem(1)->toolTip(4), QStringLiteral("运行后已被改动，未还原"));
        QVERIFY(!Control<QLabel>(*FForm, "PreviewBanner")->isVisible());
    }

private:
    QString PanelText(int panel) const
    {
        // Reads a panel of the window's status bar by index; panel 0 holds the count of files.
        return Control<brv::ui::TStatusBar>(*FForm, "StatusBar")->Panel(panel)->Text();
    }

    // Created once with the test object, so every test reuses the same temporary folder.
    QTemporaryDir FTemp;
    fs::path FSite;
    // Recreated in each init and destroyed in each cleanup.
    std::unique_ptr<TMainForm> FForm;
};

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
