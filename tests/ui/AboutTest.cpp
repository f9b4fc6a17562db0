// The About dialog: its texts, its home-page link and the link's colour on every activation.

#include "ui/About.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/LinkLabel.h"

using namespace brv::ui;

// QDesktopServices calls the Open slot by name, so it must stay a slot with this name and
// signature. Each URL is recorded instead of being opened in a browser.
class TUrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }
};

class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    void ShowsNameVersionAndLink()
    {
        TAboutForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("ProductName"))->text(),
                 QStringLiteral("Brevitor"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Version"))->text(),
                 QStringLiteral("版本 1.14"));
        auto* link = form.findChild<TLinkLabel*>(QStringLiteral("HomePageStaticText"));
        // The trailing spaces belong to the expected label text.
        QCOMPARE(link->text(), QStringLiteral("Brevitor 网站   "));
        QVERIFY(!form.findChild<QLabel*>(QStringLiteral("IconImage"))->pixmap().isNull());
    }

    // Switching away and back makes a link left purple navy again.
    void ActivationResetsTheLinkToNavy()
    {
        TAboutForm form;
        auto* link = form.findChild<TLinkLabel*>(QStringLiteral("HomePageStaticText"));
        form.show();
        QTest::mousePress(link, Qt::LeftButton);
        QCOMPARE(link->FontColor().rgb(), PressedLinkColor);
        // The activation event is sent straight to the form, so the test needs no window manager
        // to switch windows.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activate);
        QCOMPARE(link->FontColor().rgb(), NavyLinkColor);
    }

    // A click on the link opens the maker's page with the product's tag, on a reserved domain.
    void LinkOpensTheHomePage()
    {
        TUrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
        TAboutForm form;
        form.show();
        QTest::mouseClick(form.findChild<TLinkLabel*>(QStringLiteral("HomePageStaticText")),
                          Qt::LeftButton);
        // The handler is removed before the checks, because a failing QCOMPARE returns early and
        // would otherwise leave this local recorder registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.Opened.size(), 1);
        QCOMPARE(recorder.Opened[0].host(), QStringLiteral("www.example.com"));
        QVERIFY(recorder.Opened[0].query().contains(QStringLiteral("brevitor")));
    }

    // Esc and Enter both close the modal dialog.
    void EnterAndEscClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void EnterAndEscClose()
    {
        QFETCH(int, key);
        bool closed = false;
        // ShowAboutForm returns only once the modal dialog closes, so the key press is queued on a
        // zero timer to run inside its modal loop.
        QTimer::singleShot(0, [&] {
            QWidget* form = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<TAboutForm*>(form));
            // The key goes to the focused widget when there is one, where a real key press would
            // land.
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key(key));
            closed = !form->isVisible();
            // Closing the form by hand ends the modal loop, so a key that fails to close it shows
            // up as a failed check rather than a hung test.
            if (!closed) {
                form->close();
            }
        });
        ShowAboutForm(nullptr);
        QVERIFY(closed);
    }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
