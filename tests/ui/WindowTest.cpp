// The main window as a desktop program: what a drop selects, the sort arrow, and rows that show
// their folder from the run's folder down. Controls are found by their names.

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "settings/OptionsIO.h"
#include "tests/ui/Control.h"
#include "ui/Main.h"
#include "ui/MessageBox.h"
#include "ui/ResultsList.h"

using brv::test::Control;
using brv::ui::TMainForm;

namespace {

// Drops urls on target as the desktop does: enter, then drop at its middle.
bool Drop(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPointF middle = QRectF(target->rect()).center();
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Closes the modal window an action opens, once its loop runs.
void CloseModalWhenShown()
{
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
}

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    std::unique_ptr<TMainForm> FForm;

    QString MakeFile(const QString& relative)
    {
        const QString path = FTemp->filePath(relative);
        std::filesystem::create_directories(
            std::filesystem::path(path.toStdString()).parent_path());
        std::ofstream(path.toStdString()) << "<p>  a   page  </p>\n";
        return path;
    }

private slots:
    void init()
    {
        FTemp = std::make_unique<QTemporaryDir>();
        std::filesystem::remove(brv::settings::SettingsFilePath());
        brv::settings::ProgramOptions = {};
        FForm = std::make_unique<TMainForm>(QStringList{QStringLiteral("brv")});
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    }

    void cleanup()
    {
        FForm.reset();
        FTemp.reset();
    }

    // A folder dropped on the file box still becomes the folder to run; a file, the file.
    void DropSelectsTheFolderOrFile()
    {
        const QString file = MakeFile(QStringLiteral("site/a.htm"));
        const QString site = FTemp->filePath(QStringLiteral("site"));
        auto* fileBox = Control<QComboBox>(*FForm, "FileComboBox");
        QVERIFY(Drop(fileBox->lineEdit(), {QUrl::fromLocalFile(site)}));
        QCOMPARE(Control<QComboBox>(*FForm, "FolderComboBox")->currentText(), site);
        QVERIFY(Control<QRadioButton>(*FForm, "FolderRadioButton")->isChecked());
        QVERIFY(fileBox->currentText().isEmpty());

        QVERIFY(Drop(Control<QWidget>(*FForm, "FileListView"), {QUrl::fromLocalFile(file)}));
        QCOMPARE(fileBox->currentText(), file);
        QVERIFY(Control<QRadioButton>(*FForm, "FileRadioButton")->isChecked());

        // Only local paths are taken.
        QVERIFY(!Drop(fileBox->lineEdit(), {QUrl(QStringLiteral("https://example.com/a.htm"))}));
        QCOMPARE(fileBox->currentText(), file);
    }

    // Each action has its key, named in its tooltip, and the key triggers it.
    void ShortcutsTriggerTheirActions()
    {
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        // No folder chosen: Compress only warns, which the preset answers.
        brv::ui::TMessageBox::SetNextAnswer(brv::ui::TMessageAnswer::Ok);
        const struct
        {
            const char* Action;
            QKeySequence Key;
        } keys[] = {{"OptimizeAction", QKeySequence(Qt::CTRL | Qt::Key_Return)},
                    {"OptionsAction", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
                    {"AboutAction", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
                    {"StopAction", QKeySequence(Qt::Key_Escape)}};
        for (const auto& [name, key] : keys) {
            auto* action = Control<QAction>(*FForm, name);
            QVERIFY2(action->toolTip().endsWith(
                         QStringLiteral("(%1)").arg(key.toString(QKeySequence::NativeText))),
                     qPrintable(action->toolTip()));
            action->setEnabled(true); // Stop is on only during a run
            QSignalSpy triggered(action, &QAction::triggered);
            // A dialog closed by the key before leaves no window active.
            FForm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
            CloseModalWhenShown();
            QTest::keySequence(FForm.get(), key);
            QVERIFY2(triggered.count() == 1, name);
        }
        QVERIFY(Control<QAction>(*FForm, "HelpAction")->toolTip().endsWith(QStringLiteral("(F1)")));
    }

    // Enter in the folder box starts the run; Alt+letter reaches the choice.
    void EnterInABoxRunsAndAltReachesTheChoice()
    {
        MakeFile(QStringLiteral("site/a.htm"));
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        QTest::keyClick(FForm.get(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(Control<QRadioButton>(*FForm, "FolderRadioButton")->isChecked());
        QTest::keyClick(FForm.get(), Qt::Key_D, Qt::AltModifier);
        auto* folder = Control<QComboBox>(*FForm, "FolderComboBox");
        QVERIFY(folder->lineEdit()->hasFocus());
        folder->setEditText(FTemp->filePath(QStringLiteral("site")));
        brv::ui::TMessageBox::SetNextAnswer(brv::ui::TMessageAnswer::Yes);
        QSignalSpy runs(Control<QAction>(*FForm, "OptimizeAction"), &QAction::triggered);
        QTest::keyClick(folder->lineEdit(), Qt::Key_Return);
        QCOMPARE(runs.count(), 1); // a second would ask again, with no answer preset
        QTRY_COMPARE(Control<brv::ui::TResultsList>(*FForm, "FileListView")->RowCount(), 1);
    }

    // A folder run lists folders from the run's folder down and marks the sorted column.
    void RowsAndSortArrowAfterAFolderRun()
    {
        MakeFile(QStringLiteral("site/a.htm"));
        MakeFile(QStringLiteral("site/news/b.htm"));
        const QString site = FTemp->filePath(QStringLiteral("site"));
        Control<QComboBox>(*FForm, "FolderComboBox")->setEditText(site);
        brv::ui::TMessageBox::SetNextAnswer(brv::ui::TMessageAnswer::Yes);
        Control<QAction>(*FForm, "OptimizeAction")->trigger();
        auto* list = Control<brv::ui::TResultsList>(*FForm, "FileListView");
        QTRY_COMPARE(list->RowCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("."));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("news"));
        QCOMPARE(list->topLevelItem(1)->toolTip(1), site + QStringLiteral("/news/b.htm"));
        // The row menu ends with what the window adds to the list.
        std::unique_ptr<QMenu> menu(list->CreateRowMenu(list->FileItemAt(0), nullptr));
        QVERIFY(menu->actions().contains(Control<QAction>(*FForm, "CompareAction")));

        QVERIFY(!list->header()->isSortIndicatorShown());
        emit list->header()->sectionClicked(2);
        QVERIFY(list->header()->isSortIndicatorShown());
        QCOMPARE(list->header()->sortIndicatorSection(), 2);
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        emit list->header()->sectionClicked(2);
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
