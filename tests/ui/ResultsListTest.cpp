// The results list on its own: columns that fill the list while keeping their stored widths,
// paths relative to the run's folder, sizes in the locale's digits, the sort arrow and the
// menu of a row.

#include "ui/ResultsList.h"

#include <numeric>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMenu>
#include <QtTest>

#include "batch/FileItem.h"

using brv::batch::MakeFileItem;
using brv::ui::TResultsList;

// Records what the desktop is asked to open.
class TOpenRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }
};

class ResultsListTest : public QObject
{
    Q_OBJECT

private:
    static int Shown(const TResultsList& list)
    {
        int sum = 0;
        for (int column = 0; column < TResultsList::ColumnCount; ++column) {
            sum += list.columnWidth(column);
        }
        return sum;
    }

private slots:
    // The room beyond the columns' own widths goes to name and path; the stored widths stay.
    void ColumnsStretchWithTheList()
    {
        TResultsList list;
        list.resize(630, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int defaults[] = {130, 200, 80, 80, 50};
        for (int column = 0; column < TResultsList::ColumnCount; ++column) {
            QCOMPARE(list.Width(column), defaults[column]);
        }
        QCOMPARE(Shown(list), list.viewport()->width());

        const int name = list.columnWidth(0);
        const int path = list.columnWidth(1);
        list.resize(1200, 300);
        QTRY_COMPARE(Shown(list), list.viewport()->width());
        QVERIFY(list.columnWidth(0) > name);
        QVERIFY(list.columnWidth(1) > path + (list.columnWidth(0) - name));
        QCOMPARE(list.columnWidth(2), 80);
        QCOMPARE(list.columnWidth(4), 50);
        QCOMPARE(list.Width(0), 130);

        // A restored width is the column's own; the list still fills.
        list.SetWidth(1, 260);
        QCOMPARE(list.Width(1), 260);
        QCOMPARE(Shown(list), list.viewport()->width());

        // A drag leaves the column where the mouse put it.
        list.header()->resizeSection(0, list.columnWidth(0) + 30);
        const int dragged = list.columnWidth(0);
        QCOMPARE(list.Width(0), 160);
        QCOMPARE(list.columnWidth(0), dragged);

        // Narrower than the columns' own widths: each keeps its own, the list scrolls.
        list.resize(300, 300);
        QTRY_COMPARE(list.columnWidth(1), 260);
        QCOMPARE(list.columnWidth(0), 160);
    }

    void PathsAreRelativeToTheRunFolder_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the run's folder") << "/s"
                                          << "/s"
                                          << ".";
        QTest::newRow("a sub-folder") << "/s"
                                      << "/s/news/2024"
                                      << "news/2024";
        QTest::newRow("a name that only starts alike") << "/s"
                                                       << "/site"
                                                       << "/site";
        QTest::newRow("no run folder") << ""
                                       << "/s/news"
                                       << "/s/news";
        QTest::newRow("the root") << "/"
                                  << "/a"
                                  << "a";
        QTest::newRow("a trailing slash") << "/s/"
                                          << "/s/a"
                                          << "a";
    }

    void PathsAreRelativeToTheRunFolder()
    {
        QFETCH(QString, base);
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        QCOMPARE(brv::ui::RelativeFolder(folder, base), shown);
    }

    // A row shows the short path and names the whole one in the tooltips of name and path.
    void RowNamesTheWholePathInItsTooltip()
    {
        TResultsList list;
        list.SetBaseFolder(QStringLiteral("/home/li/site"));
        list.AddResultItem(MakeFileItem("/home/li/site/news/a.htm", 100, 50));
        const QTreeWidgetItem* row = list.topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("a.htm"));
        QCOMPARE(row->text(1), QStringLiteral("news"));
        QCOMPARE(row->toolTip(0), QStringLiteral("/home/li/site/news/a.htm"));
        QCOMPARE(row->toolTip(1), QStringLiteral("/home/li/site/news/a.htm"));
    }

    void SizesUseTheLocaleDecimalSeparator()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(brv::ui::SizeText(1152), QStringLiteral("1,13 kb"));
        QCOMPARE(brv::ui::SizeText(2147483647), QStringLiteral("2048,00 Mb"));
        QCOMPARE(brv::ui::SizeText(999), QStringLiteral("999 b"));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(brv::ui::SizeText(1152), QStringLiteral("1.13 kb"));
        QLocale::setDefault(before);
    }

    void SortArrowFollowsTheOrder()
    {
        TResultsList list;
        list.ShowSortOrder(-3);
        QVERIFY(list.header()->isSortIndicatorShown());
        QCOMPARE(list.header()->sortIndicatorSection(), 2);
        QCOMPARE(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
        list.ShowSortOrder(1);
        QCOMPARE(list.header()->sortIndicatorSection(), 0);
        QCOMPARE(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
        list.ShowSortOrder(0);
        QVERIFY(!list.header()->isSortIndicatorShown());
    }

    // Open hands the file to the desktop, the folder entry its folder; copy puts the path on the
    // clipboard.
    void RowMenuOpensAndCopies()
    {
        TResultsList list;
        const auto item = MakeFileItem("/home/li/site/a b.htm", 100, 50);
        std::unique_ptr<QMenu> menu(list.CreateRowMenu(item, nullptr));
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 3);

        TOpenRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
        actions[0]->trigger();
        actions[1]->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(recorder.Opened,
                 QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/home/li/site/a b.htm")),
                              QUrl::fromLocalFile(QStringLiteral("/home/li/site"))}));
        actions[2]->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/home/li/site/a b.htm"));
    }

    // The menu key opens the menu of the current row; a click on no row opens none.
    void ContextMenuOnlyOnRows()
    {
        TResultsList list;
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QPoint empty(10, list.viewport()->height() - 5);
        QContextMenuEvent onNothing(QContextMenuEvent::Mouse, empty, list.mapToGlobal(empty));
        QApplication::sendEvent(list.viewport(), &onNothing);
        QVERIFY(list.findChildren<QMenu*>().isEmpty());

        list.AddResultItem(MakeFileItem("/s/a.htm", 100, 50));
        list.setCurrentItem(list.topLevelItem(0));
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(list.viewport(), &key);
        const QList<QMenu*> menus = list.findChildren<QMenu*>();
        QCOMPARE(menus.size(), 1);
        QTRY_VERIFY(menus.first()->isVisible());
        menus.first()->close();
    }
};

QTEST_MAIN(ResultsListTest)
#include "ResultsListTest.moc"
