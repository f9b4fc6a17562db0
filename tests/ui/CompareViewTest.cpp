// The compare view marks on each side exactly what the page comparison found, in the text the
// user reads.

#include "ui/CompareView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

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
        const auto* before = view.findChild<QPlainTextEdit*>(QStringLiteral("BeforeText"));
        const auto* after = view.findChild<QPlainTextEdit*>(QStringLiteral("AfterText"));
        QVERIFY(before != nullptr && after != nullptr);
        QCOMPARE(Marked(before, brv::ui::RemovedColor()),
                 (QStringList{QStringLiteral("\"é\""),
                              QStringLiteral("   "),
                              QStringLiteral("↵\n<!-- x -->↵\n")}));
        QCOMPARE(Marked(after, brv::ui::AddedColor()),
                 (QStringList{QStringLiteral("è"), QStringLiteral(" ")}));
        const auto* savings = view.findChild<QLabel*>(QStringLiteral("SavingsLabel"));
        QVERIFY(savings->text().contains(QStringLiteral("注释 10 字节")));
    }
};

QTEST_MAIN(CompareViewTest)
#include "CompareViewTest.moc"
