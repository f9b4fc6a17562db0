// The compare view marks on each side exactly what the page comparison found, in the text the
// user reads.

#include "ui/CompareView.h"

#include <fstream>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThreadPool>
#include <QtTest>

#include "engine/Engine.h"

using brv::ui::TCompareView;

namespace {

// The marked stretches of a pane's text, as the text they cover, read from the drawn formats.
QStringList Marked(const QPlainTextEdit* pane, const QColor& color)
{
    QStringList marked;
    bool open = false;
    const auto add = [&](const QString& text, const QTextCharFormat& format) {
        const bool isMarked = format.background().color() == color;
        if (isMarked && open) {
            marked.last() += text;
        } else if (isMarked) {
            marked.append(text);
        }
        open = isMarked;
    };
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        if (block != pane->document()->begin()) {
            add(QStringLiteral("\n"), block.charFormat()); // the line break before the block
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            add(fragment.fragment().text(), fragment.fragment().charFormat());
        }
    }
    return marked;
}

} // namespace

class CompareViewTest : public QObject
{
    Q_OBJECT

private slots:
    void MarksRemovedAndAddedText()
    {
        // non-ASCII text before the changes, and a changed character that shares its first byte
        // with the new one: the marks still cover whole characters, at the right places
        TCompareView view(QStringLiteral("a.htm"),
                          "<p title=\"é\">Grüße   dir</p>\n<!-- x -->\n<p>z</p>",
                          "<p title=è>Grüße dir</p><p>z</p>");
        // the comparison runs on a worker; the view says so until its result is shown
        const auto* savings = view.findChild<QLabel*>(QStringLiteral("SavingsLabel"));
        QCOMPARE(savings->text(), QStringLiteral("正在比较..."));
        QSignalSpy shown(&view, &TCompareView::ComparisonShown);
        QVERIFY(shown.wait());
        QVERIFY(view.Compared());
        const auto* before = view.findChild<QPlainTextEdit*>(QStringLiteral("BeforeText"));
        const auto* after = view.findChild<QPlainTextEdit*>(QStringLiteral("AfterText"));
        QVERIFY(before != nullptr && after != nullptr);
        QCOMPARE(Marked(before, brv::ui::RemovedColor()),
                 (QStringList{QStringLiteral("\"é\""),
                              QStringLiteral("   "),
                              QStringLiteral("↵\n<!-- x -->↵\n")}));
        QCOMPARE(Marked(after, brv::ui::AddedColor()),
                 (QStringList{QStringLiteral("è"), QStringLiteral(" ")}));
        QVERIFY(savings->text().contains(QStringLiteral("注释 10 字节")));
    }

    // A row without a backup copy: the page as it is now beside what the switches make of it,
    // made on the worker too, its size in the caption once known.
    void RowWithoutCopyIsCompressedForTheView()
    {
        QTemporaryDir temp;
        const std::string path = temp.filePath(QStringLiteral("a.htm")).toStdString();
        std::ofstream(path, std::ios::binary) << "<p>  a  </p>\n";
        brv::engine::TSwitches switches;
        switches.RemoveWhitespaces = true;
        switches.MergeLine = true;
        QWidget owner;
        brv::ui::OpenCompareView(brv::batch::MakeFileItem(path, 13, 8), switches, {}, &owner);
        auto* view = owner.findChild<TCompareView*>();
        QVERIFY(view != nullptr);
        QSignalSpy shown(view, &TCompareView::ComparisonShown);
        QVERIFY(shown.wait());
        QCOMPARE(view->findChild<QPlainTextEdit*>(QStringLiteral("AfterText"))->toPlainText(),
                 QStringLiteral("<p>a</p>"));
        const QList<QLabel*> labels = view->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->text() == QStringLiteral("压缩后 (8 字节)");
        }));
    }

    // A view closed while its worker still compares goes at once; the worker's result, when it
    // comes, touches nothing of it (a sanitizer build sees any use after free).
    void ClosingWhileComparingIsSafe()
    {
        std::string before;
        std::string after;
        for (int i = 0; i < 20000; ++i) {
            before += "<p class=\"a\">  word " + std::to_string(i) + "  </p>\n";
            after += "<p class=a>word " + std::to_string(i) + "</p>";
        }
        QPointer<TCompareView> view = new TCompareView(QStringLiteral("big.htm"), before, after);
        view->show();
        QVERIFY(!view->Compared());
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(view.isNull());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(CompareViewTest)
#include "CompareViewTest.moc"
