// Not a test: draws the window after a preview, the compare view of one of its rows, the
// options dialog and the help window, for the pictures in docs/. scripts/screenshot.sh runs it on
// the offscreen platform:
//   brv_docs_shots FOLDER PAGE OUTPUT_FOLDER
// FOLDER is previewed with the masks *.htm;*.html; PAGE names the row the compare view opens.

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTreeWidget>

#include "settings/OptionsIO.h"
#include "tests/ui/Control.h"
#include "ui/CompareView.h"
#include "ui/HtmlHelpUnit.h"
#include "ui/Main.h"
#include "ui/Options.h"
#include "ui/ResultsList.h"

using brv::test::Control;
using brv::ui::TCompareView;
using brv::ui::TMainForm;
using brv::ui::TResultsList;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        qWarning("usage: brv_docs_shots FOLDER PAGE OUTPUT_FOLDER");
        return 2;
    }
    TMainForm form(QStringList{QStringLiteral("brv")});
    form.show();
    form.resize(720, 460);
    Control<QComboBox>(form, "FolderComboBox")->setEditText(arguments[1]);
    Control<QComboBox>(form, "MaskComboBox")->setEditText(QStringLiteral("*.htm;*.html"));
    QEventLoop ended;
    QObject::connect(&form, &TMainForm::RunFinished, &ended, &QEventLoop::quit);
    Control<QAction>(form, "PreviewAction")->trigger();
    ended.exec();
    form.grab().save(arguments[3] + QStringLiteral("/preview.png"), "PNG");

    auto* list = Control<TResultsList>(form, "FileListView");
    const QList<QTreeWidgetItem*> rows = list->findItems(arguments[2], Qt::MatchExactly, 0);
    if (rows.isEmpty()) {
        qWarning("no row of that name");
        return 1;
    }
    list->setCurrentItem(rows.first());
    OpenCompareView(*list->SelectedFileItem(), brv::settings::ProgramOptions.Switches, {}, &form);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* view = qobject_cast<TCompareView*>(window)) {
            view->resize(980, 560);
            // the pages are compared on a worker; the picture shows the marks
            if (!view->Compared()) {
                QEventLoop compared;
                QObject::connect(
                    view, &TCompareView::ComparisonShown, &compared, &QEventLoop::quit);
                compared.exec();
            }
            QApplication::processEvents();
            view->grab().save(arguments[3] + QStringLiteral("/compare-view.png"), "PNG");
        }
    }
    brv::ui::TOptionsForm options(&form);
    options.show();
    QApplication::processEvents();
    options.grab().save(arguments[3] + QStringLiteral("/options-dialog.png"), "PNG");
    if (QWidget* help = brv::ui::DisplayHelpTopic(QStringLiteral("compare.htm"))) {
        help->resize(900, 560);
        QApplication::processEvents();
        help->grab().save(arguments[3] + QStringLiteral("/help-window.png"), "PNG");
    }
    return 0;
}
