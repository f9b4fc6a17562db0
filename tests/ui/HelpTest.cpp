// The help call over the real help file, built beside this test as beside the program: the
// contents, one topic, links inside and outside the file, and the help-error dialog when the
// help library is missing.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "tests/ui/Control.h"
#include "ui/HelpError.h"
#include "ui/HelpViewer.h"
#include "ui/HtmlHelpUnit.h"
#include "ui/Language.h"

using namespace brv::ui;

namespace {

THelpBrowser* Browser(const THelpViewer& viewer)
{
    return brv::test::Control<THelpBrowser>(viewer, "HelpBrowser");
}

QTreeWidget* ContentsTree(const THelpViewer& viewer)
{
    return brv::test::Control<QTreeWidget>(viewer, "ContentsTree");
}

THelpViewer* ShownViewer()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<THelpViewer*>(window); viewer && viewer->isVisible()) {
            return viewer;
        }
    }
    return nullptr;
}

// Closes every help-error dialog that a help request shows, and counts them.
class TErrorDialogCounter : public QObject
{
public:
    int Count = 0;
    QStringList Texts;

    void Expect()
    {
        QTimer::singleShot(0, this, [this] {
            if (auto* form = qobject_cast<THelpErrorForm*>(QApplication::activeModalWidget())) {
                ++Count;
                Texts.clear();
                for (const QLabel* label : form->findChildren<QLabel*>()) {
                    Texts << label->text();
                }
                Texts << form->windowTitle();
                form->accept();
            }
        });
    }
};

bool HasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff;
    });
}

// The pages the contents list, each with its entry's name and its page's text.
struct THelpPages
{
    QStringList Locals;
    QStringList Texts;
};

THelpPages PagesOfContents(THelpViewer* viewer)
{
    THelpPages pages;
    for (QTreeWidgetItemIterator it(ContentsTree(*viewer)); *it; ++it) {
        const QString local = (*it)->data(0, Qt::UserRole).toString();
        pages.Texts << (*it)->text(0);
        if (!local.isEmpty() && viewer->ShowTopic(local)) {
            pages.Locals << local;
            pages.Texts << Browser(*viewer)->toPlainText();
        }
    }
    return pages;
}

} // namespace

// Records the web addresses the help window hands to the desktop.
class TUrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }
};

class HelpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFile::exists(HelpFileName()), qPrintable(HelpFileName())); }

    void cleanup()
    {
        SetHelpLibraryName(QString());
        if (THelpViewer* viewer = ShownViewer()) {
            viewer->close();
        }
    }

    // The Help action: the help file's contents, with its tree, and its first page, found in
    // the program's folder whatever the current folder is.
    void EmptyTopicOpensTheContents()
    {
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        ShowHelpTopic(nullptr, QString());
        QDir::setCurrent(current);
        THelpViewer* viewer = ShownViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentTopic(), QStringLiteral("index.htm"));
        QVERIFY(Browser(*viewer)->toPlainText().contains(QStringLiteral("Brevitor 帮助")));
        QTreeWidget* tree = ContentsTree(*viewer);
        QVERIFY(tree->topLevelItemCount() >= 3);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Brevitor 帮助"));
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    }

    // The advertising panel's help link: the page about the sibling product, in the same window
    // when one is open already.
    void TopicOpensItsPage()
    {
        ShowHelpTopic(nullptr, QString());
        THelpViewer* first = ShownViewer();
        ShowHelpTopic(nullptr, QStringLiteral("Other/Logvane.htm"));
        THelpViewer* viewer = ShownViewer();
        QCOMPARE(viewer, first);
        QCOMPARE(viewer->CurrentTopic(), QStringLiteral("Other/Logvane.htm"));
        QVERIFY(Browser(*viewer)->toPlainText().contains(QStringLiteral("Logvane Lite")));
        QCOMPARE(ContentsTree(*viewer)->currentItem()->text(0), QStringLiteral("Logvane Lite"));
    }

    // The file argument names a page as "help file::/topic".
    void TopicFormReachesThePage()
    {
        QWidget* window =
            HtmlHelp(nullptr, HelpFileName() + QStringLiteral("::/options.htm"), HhDisplayTopic, 0);
        auto* viewer = qobject_cast<THelpViewer*>(window);
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentTopic(), QStringLiteral("options.htm"));
        QVERIFY(Browser(*viewer)->toPlainText().contains(QStringLiteral("quirks mode")));
    }

    // A relative link stays inside the file, "../" included; a web address goes to the desktop.
    void LinksStayInsideOrGoToTheDesktop()
    {
        TUrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
        ShowHelpTopic(nullptr, QStringLiteral("Other/Logvane.htm"));
        THelpBrowser* browser = Browser(*ShownViewer());

        emit browser->anchorClicked(QUrl(QStringLiteral("../backup.htm")));
        QCOMPARE(ShownViewer()->CurrentTopic(), QStringLiteral("backup.htm"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral(".bak")));

        const QUrl web(QStringLiteral("https://logvane.example.com/?from=brevitor"));
        emit browser->anchorClicked(web);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.Opened, QList<QUrl>({web}));
        QCOMPARE(ShownViewer()->CurrentTopic(), QStringLiteral("backup.htm"));
    }

    // Every page listed in the contents is in the file.
    void EveryContentsEntryHasItsPage()
    {
        ShowHelpTopic(nullptr, QString());
        THelpViewer* viewer = ShownViewer();
        QTreeWidgetItemIterator it(ContentsTree(*viewer));
        int pages = 0;
        for (; *it; ++it) {
            const QString local = (*it)->data(0, Qt::UserRole).toString();
            if (local.isEmpty()) {
                continue; // a heading that only groups pages
            }
            ++pages;
            QVERIFY2(viewer->ShowTopic(local), qPrintable(local));
            QVERIFY2(!Browser(*viewer)->toPlainText().trimmed().isEmpty(), qPrintable(local));
        }
        QVERIFY(pages >= 8);
    }

    // The English help holds the same pages under the same contents as the Chinese one, and no
    // Chinese text; the program's language picks the file.
    void EachLanguageHasItsHelpWithTheSameContents()
    {
        InstallLanguage(TLanguage::English);
        ShowHelpTopic(nullptr, QString());
        const THelpPages english = PagesOfContents(ShownViewer());
        const QString englishTitle = ShownViewer()->windowTitle();
        InstallLanguage(TLanguage::Chinese);
        ShowHelpTopic(nullptr, QString());
        const THelpPages chinese = PagesOfContents(ShownViewer());

        QVERIFY(chinese.Locals.size() >= 8);
        QCOMPARE(english.Locals, chinese.Locals);
        QCOMPARE(englishTitle, QStringLiteral("Brevitor Help"));
        for (const QString& text : english.Texts) {
            QVERIFY2(!HasChinese(text), qPrintable(text));
        }
        QVERIFY(HasChinese(chinese.Texts.join(QString())));
    }

    // Esc puts the help window away.
    void EscapeClosesTheHelp()
    {
        ShowHelpTopic(nullptr, QString());
        THelpViewer* viewer = ShownViewer();
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QTest::keyClick(Browser(*viewer), Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
    }

    // Without the library each request fails and shows the dialog again: a failed load is not
    // remembered, and a later request loads the library when it is there.
    void MissingLibraryShowsTheErrorEveryTime()
    {
        SetHelpLibraryName(QStringLiteral("libbrv-no-such-help-library.so.1"));
        TErrorDialogCounter counter;
        counter.Expect();
        ShowHelpTopic(nullptr, QString());
        counter.Expect();
        ShowHelpTopic(nullptr, QStringLiteral("Other/Logvane.htm"));
        QCOMPARE(counter.Count, 2);
        QVERIFY(!ShownViewer());
        QVERIFY(counter.Texts.contains(QStringLiteral("Brevitor 帮助")));
        QVERIFY(counter.Texts.contains(QString::fromLatin1(HelpDownloadAddress)));
        // It names the library that is missing and how a Debian user installs it.
        const QString said = counter.Texts.join(QLatin1Char(' '));
        QVERIFY2(said.contains(QStringLiteral("libchm1")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("apt install libchm1")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Windows")), qPrintable(said));

        SetHelpLibraryName(QString());
        counter.Expect();
        ShowHelpTopic(nullptr, QString());
        QCOMPARE(counter.Count, 2);
        QVERIFY(ShownViewer());
    }

    // A library without the entry points fails like a missing one; a missing help file or
    // topic is no error of the help call.
    void FailuresOfTheHelpCall()
    {
        SetHelpLibraryName(QStringLiteral("libc.so.6"));
        QVERIFY_THROWS_EXCEPTION(EInOutError, DisplayHelpContents());
        SetHelpLibraryName(QString());

        QCOMPARE(HtmlHelp(nullptr, QStringLiteral("/no/such/folder/brv.chm"), HhDisplayToc, 0),
                 nullptr);
        TErrorDialogCounter counter;
        counter.Expect();
        ShowHelpTopic(nullptr, QStringLiteral("Other/NoSuchPage.htm"));
        QCOMPARE(counter.Count, 0);
    }

    // Nested lists of the contents become nested entries; entities in names are decoded.
    void SitemapNesting()
    {
        const QString sitemap = QStringLiteral(R"(<UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="A &amp; B"><param name="Local" value="a.htm"></OBJECT>
<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A1"><param name="Local" value="x/a1.htm"></OBJECT>
<UL><li><object type="text/sitemap"><param name="name" value="A1a"><param name="local" value="a1a.htm"></object></UL>
</UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="B"></OBJECT>
</UL>)");
        const std::vector<TContentsEntry> entries = ParseSitemap(sitemap);
        QCOMPARE(entries.size(), std::size_t{2});
        QCOMPARE(entries[0].Name, QStringLiteral("A & B"));
        QCOMPARE(entries[0].Children.size(), std::size_t{1});
        QCOMPARE(entries[0].Children[0].Local, QStringLiteral("x/a1.htm"));
        QCOMPARE(entries[0].Children[0].Children.at(0).Name, QStringLiteral("A1a"));
        QCOMPARE(entries[1].Name, QStringLiteral("B"));
        QVERIFY(entries[1].Local.isEmpty());
    }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
