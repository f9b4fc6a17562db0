// Link-like texts: purple while the left button is held, their link colour again on release,
// a click only for a left press and release over the text; other buttons change nothing.

#include "ui/LinkLabel.h"

#include <QSignalSpy>
#include <QtTest>

#include "ui/HelpError.h"

using namespace brv::ui;

class LinkLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void ColoursFollowTheLeftButtonOnly_data()
    {
        QTest::addColumn<QRgb>("linkColor");
        QTest::newRow("navy link") << NavyLinkColor;
        QTest::newRow("blue link") << BlueLinkColor;
    }

    void ColoursFollowTheLeftButtonOnly()
    {
        QFETCH(QRgb, linkColor);
        TLinkLabel link(QStringLiteral("Brevitor 网站   "));
        link.SetLinkColor(QColor(linkColor));
        link.show();
        QSignalSpy clicks(&link, &TLinkLabel::clicked);
        QCOMPARE(link.FontColor().rgb(), linkColor);

        QTest::mousePress(&link, Qt::RightButton);
        QCOMPARE(link.FontColor().rgb(), linkColor);
        QTest::mouseRelease(&link, Qt::RightButton);
        QCOMPARE(link.FontColor().rgb(), linkColor);
        QCOMPARE(clicks.count(), 0);

        QTest::mousePress(&link, Qt::LeftButton);
        QCOMPARE(link.FontColor().rgb(), PressedLinkColor);
        QTest::mousePress(&link, Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(link.FontColor().rgb(), PressedLinkColor);
        QTest::mouseRelease(&link, Qt::LeftButton);
        QCOMPARE(link.FontColor().rgb(), linkColor);
        QCOMPARE(clicks.count(), 1);
    }

    // A press that is dragged off the text restores the colour but opens nothing.
    void ReleaseOutsideIsNoClick()
    {
        TLinkLabel link(QStringLiteral("x"));
        link.resize(40, 16);
        link.show();
        QSignalSpy clicks(&link, &TLinkLabel::clicked);
        QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(200, 5));
        QCOMPARE(link.FontColor().rgb(), NavyLinkColor);
        QCOMPARE(clicks.count(), 0);
    }

    void LinksShowTheHandCursor()
    {
        TLinkLabel link;
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(link.font().underline());
    }

    // The help-error dialog's link is blue when shown, even if it was left purple.
    void HelpErrorLinkIsBlueWhenShown()
    {
        THelpErrorForm form;
        auto* link = form.findChild<TLinkLabel*>(QStringLiteral("HTMLHelpStaticText"));
        QVERIFY(link);
        link->SetFontColor(QColor(PressedLinkColor));
        form.show();
        QCOMPARE(link->FontColor().rgb(), BlueLinkColor);
        QCOMPARE(link->text(), QString::fromLatin1(HelpDownloadAddress));
        QVERIFY(link->text().startsWith(QStringLiteral("https://")));
    }
};

QTEST_MAIN(LinkLabelTest)
#include "LinkLabelTest.moc"
