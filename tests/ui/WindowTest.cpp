// The main window as a desktop program: what a drop selects, the sort arrow, and rows that show
// their folder from the run's folder down. Controls are found by their names.

#include <filesystem>
#include <fstream>

#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/OptionsIO.h"
#include "ui/Main.h"
#include "ui/MessageBox.h"
#include "ui/ResultsList.h"

using brv::ui::TMainForm;

namespace {

template <typename T> T* Control(const TMainForm& form, const char* name)
{
    T* control = form.findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(control);
    return control;
}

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

    // A folder run lists folders from the run's folder down and marks the sorted column.
    void RowsAndSortArrowAfterAFolderRun()
    {
        MakeFile(QStringLiteral("site/a.htm"));
        MakeFile(QStringLiteral("site/news/b.htm"));
        const QString site = FTemp->filePath(QStringLiteral("site"));
        Control<QComboBox>(*FForm, "FolderComboBox")->setEditText(site);
        brv::ui::TMessageBox::SetNextAnswer(brv::ui::TMessageAnswer::Yes);
        FForm->OptimizeAction->trigger();
        auto* list = Control<brv::ui::TResultsList>(*FForm, "FileListView");
        QTRY_COMPARE(list->RowCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("."));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("news"));
        QCOMPARE(list->topLevelItem(1)->toolTip(1), site + QStringLiteral("/news/b.htm"));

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
