// The main window's parts on their own: the progress drawing pixel by pixel, the order of
// result rows, the recent-entry view of a combo box and the group box titled by a control.

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "batch/FileItem.h"
#include "ui/GapLabel.h"
#include "ui/MainComboBox.h"
#include "ui/ResultsList.h"
#include "ui/RunTexts.h"
#include "ui/StatusBar.h"
#include "ui/XPCtrls.h"

using brv::batch::MakeFileItem;
using brv::batch::TFileItem;

namespace {

// Tests pieces of the main window without building the window itself: the progress panel is
// painted into an image and checked pixel by pixel, and the other tests call the window's pure
// helpers directly, including row comparison, the mapping from caption to sort key, and the text
// of reasons and summaries. The combo box adapter, the group box and the gap label are checked on
// real widgets. The colours below go into one palette, so every colour in a drawn image can be
// traced to a single role. Outside is never passed to the drawing code, so any pixel that still
// has that colour was never painted.
const QColor Outside(255, 0, 255); // what the drawing must leave alone
const QColor Bar(0, 0, 200);
const QColor BarText(255, 255, 255);
const QColor Face(200, 200, 200);
const QColor FaceText(0, 0, 0);

QPalette ProgressPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Highlight, Bar);
    palette.setColor(QPalette::HighlightedText, BarText);
    palette.setColor(QPalette::Button, Face);
    palette.setColor(QPalette::WindowText, FaceText);
    return palette;
}

// The panel drawn at 150 x 40 pixels, so that the top rows hold no text.
QImage DrawPanel(int index, int count)
{
    // The panel is 150 pixels wide, and the expected bar ends in the data rows follow from this
    // width.
    QImage image(150, 40, QImage::Format_RGB32);
    image.fill(Outside);
    QPainter painter(&image);
    brv::ui::DrawProgressPanel(painter, image.rect(), index, count, ProgressPalette());
    return image;
}

// Requires an exact colour match, so it is only used for flat fills and not for smoothed text.
bool HasColourIn(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// This is the city-block distance in RGB. It only needs to rank two colours against each other,
// not measure them.
int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// True when some pixel of area is nearer to ink than to background. Smoothed glyphs may hold no
// pixel of the pen's exact colour, and how many they hold depends on the installed fonts.
bool HasInkIn(const QImage& image, const QRect& area, const QColor& ink, const QColor& background)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (Distance(c, ink) < Distance(c, background)) {
                return true;
            }
        }
    }
    return false;
}

int Sign(int value)
{
    // The result is -1, 0 or 1, so comparators that return any magnitude can be checked against
    // the sign column.
    return (value > 0) - (value < 0);
}

} // namespace

class MainPartsTest : public QObject
{
    Q_OBJECT

private slots:
    void ProgressDrawsNothingWithoutFiles();
    void ProgressBarGrowsWithFinishedFiles_data();
    void ProgressBarGrowsWithFinishedFiles();
    void CompareOrdersRowsByKey_data();
    void CompareOrdersRowsByKey();
    void SortKeyFollowsCaption();
    void FailureReasonsShowInChinese();
    void SummaryNamesWhatTheTotalsLeaveOut();
    void ComboRefillKeepsTextAndStaysQuiet();
    void GroupBoxTitleLiesAcrossTheFrame();
    void GapLabelMakesRoomWithoutChangingText();
};

void MainPartsTest::ProgressDrawsNothingWithoutFiles()
{
    const QImage image = DrawPanel(0, 0);
    // The adjusted rectangle leaves out the last column and the last row. The assertion is that
    // neither the face fill nor the bar appears anywhere else.
    QVERIFY(!HasColourIn(image, image.rect().adjusted(0, 0, -1, -1), Face));
    QVERIFY(!HasColourIn(image, image.rect().adjusted(0, 0, -1, -1), Bar));
}

void MainPartsTest::ProgressBarGrowsWithFinishedFiles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    // Each expected value equals 150 * index / count in integer arithmetic. For example, 150 * 1 /
    // 3 = 50 and 150 * 98 / 100 = 147, so the bar covers columns 1 to barEnd - 1.
    QTest::addColumn<int>("barEnd"); // the column between bar and rest, untouched

    QTest::newRow("first of four: no bar") << 0 << 4 << 0;
    QTest::newRow("third of four: half") << 2 << 4 << 75;
    QTest::newRow("one of three truncates") << 1 << 3 << 50;
    QTest::newRow("next to last of many") << 98 << 100 << 147;
}

void MainPartsTest::ProgressBarGrowsWithFinishedFiles()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, barEnd);
    const QImage image = DrawPanel(index, count);
    // The outer frame of one pixel stays the panel's own, and so does the column at the bar's end.
    QCOMPARE(image.pixelColor(0, 1), Outside);
    // The right edge of the frame is column 149, the mirror of column 0.
    QCOMPARE(image.pixelColor(149, 1), Outside);
    QCOMPARE(image.pixelColor(barEnd, 1), Outside);
    QCOMPARE(image.pixelColor(barEnd + 1, 1), Face);
    // The last inner pixel, one step inside the bottom-right corner, belongs to the face, so the
    // fill stops exactly at the frame.
    QCOMPARE(image.pixelColor(148, 38), Face);
    // The bottom row, 39, stays unpainted like the left, right and top edges of the frame.
    QCOMPARE(image.pixelColor(20, 39), Outside);
    if (index > 0) {
        QCOMPARE(image.pixelColor(1, 1), Bar);
        // The bar fills the inner area down to row 38, as the face does, and not just a top strip.
        QCOMPARE(image.pixelColor(barEnd - 1, 38), Bar);
    } else {
        // With index 0 the bar must be absent everywhere, not only at column 1.
        QVERIFY(!HasColourIn(image, image.rect(), Bar));
    }
    // The count is centred on the whole panel: its ink spreads evenly around the middle.
    const QString text = QStringLiteral("%1/%2").arg(index).arg(count);
    int inkLeft = 150;
    int inkRight = -1;
    // Only the inner area is scanned, and rows 0, 1, 38 and 39 are skipped. Any pixel that is not
    // one of the three flat colours counts as text, so smoothed edges in blended colours widen the
    // ink span.
    for (int x = 1; x < 149; ++x) {
        for (int y = 2; y < 38; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c != Face && c != Bar && c != Outside) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    QVERIFY(inkRight > inkLeft);
    // The midpoint of the ink span must lie within 3 pixels of column 75. This allows for glyph
    // side bearings and rounding of the text width.
    QVERIFY2(std::abs((inkLeft + inkRight) / 2 - 75) <= 3, qPrintable(text));
    // Over the bar the text is drawn in the highlight's text colour, elsewhere in the normal one.
    if (index > 0 && barEnd > inkLeft) {
        const QRect overBar(QPoint(inkLeft, 2), QPoint(barEnd - 1, 37));
        QVERIFY(HasInkIn(image, overBar, BarText, Bar));
        QVERIFY(!HasInkIn(image, overBar, FaceText, Bar));
    }
    if (barEnd < inkRight) {
        const QRect overFace(QPoint(barEnd + 1, 2), QPoint(inkRight, 37));
        QVERIFY(HasInkIn(image, overFace, FaceText, Face));
        QVERIFY(!HasInkIn(image, overFace, BarText, Face));
    }
}

void MainPartsTest::CompareOrdersRowsByKey_data()
{
    QTest::addColumn<QString>("pathA");
    QTest::addColumn<int>("oldA");
    QTest::addColumn<int>("newA");
    QTest::addColumn<QString>("pathB");
    QTest::addColumn<int>("oldB");
    QTest::addColumn<int>("newB");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("sign");

    // Columns A and B each give a path, an original size and a compressed size. The table implies
    // that key 1 orders by name, then folder; key 2 by folder, then name; 3 by original size; 4 by
    // compressed size; and 5 by ratio. A negative key reverses the order, and 0 compares nothing.
    QTest::newRow("same name: folders decide")
        << "/b/x.htm" << 1 << 1 << "/a/x.htm" << 1 << 1 << 1 << 1;
    QTest::newRow("ASCII case folds")
        << "/a/Index.htm" << 1 << 1 << "/a/INDEX.htm" << 1 << 1 << 1 << 0;
    // After folding, the names first differ at '_' against '.', and '.' sorts first, so A.htm
    // comes before a_.htm.
    QTest::newRow("folded letters before '_'")
        << "/a/a_.htm" << 1 << 1 << "/a/A.htm" << 1 << 1 << 1 << 1;
    QTest::newRow("prefix first") << "/a/ab.htm" << 1 << 1 << "/a/ab.html" << 1 << 1 << 1 << -1;
    // In UTF-8 the two letters share their first byte, and the second byte of é is the larger one,
    // so é sorts after É.
    QTest::newRow("other letters keep bytes")
        << "/a/é.htm" << 1 << 1 << "/a/É.htm" << 1 << 1 << 1 << 1;
    QTest::newRow("folder first, then name")
        << "/a/z.htm" << 1 << 1 << "/b/a.htm" << 1 << 1 << 2 << -1;
    QTest::newRow("size before") << "/a/x.htm" << 900 << 1 << "/a/y.htm" << 100 << 1 << 3 << 1;
    // A compressed size of -1 marks a failed row. Under key 3 it comes first even though its
    // original size, 5, is larger than 0.
    QTest::newRow("failed before all") << "/a/x.htm" << 5 << -1 << "/a/y.htm" << 0 << 0 << 3 << -1;
    // Equal compressed sizes give 0. The comparator does not fall back to the name here.
    QTest::newRow("size after") << "/a/x.htm" << 9 << 3 << "/a/y.htm" << 1 << 3 << 4 << 0;
    // Ratio 1/8 against 3/8 puts the smaller ratio first.
    QTest::newRow("ratio") << "/a/x.htm" << 8 << 1 << "/a/y.htm" << 8 << 3 << 5 << -1;
    QTest::newRow("descending reverses") << "/a/x.htm" << 8 << 1 << "/a/y.htm" << 8 << 3 << -5 << 1;
    QTest::newRow("no key") << "/a/x.htm" << 8 << 1 << "/a/y.htm" << 8 << 3 << 0 << 0;
}

void MainPartsTest::CompareOrdersRowsByKey()
{
    QFETCH(QString, pathA);
    QFETCH(int, oldA);
    QFETCH(int, newA);
    QFETCH(QString, pathB);
    QFETCH(int, oldB);
    QFETCH(int, newB);
    QFETCH(int, key);
    QFETCH(int, sign);
    const TFileItem a = MakeFileItem(pathA.toStdString(), oldA, newA);
    const TFileItem b = MakeFileItem(pathB.toStdString(), oldB, newB);
    QCOMPARE(Sign(brv::ui::CompareFileItems(a, b, key)), sign);
    // The second call checks antisymmetry. Swapping the arguments must flip the sign, and a tie
    // must stay a tie.
    QCOMPARE(Sign(brv::ui::CompareFileItems(b, a, key)), -sign);
}

void MainPartsTest::SortKeyFollowsCaption()
{
    const char* captions[] = {"名称", "路径", "原始大小", "压缩大小", "比率", "其他"};
    // An unknown caption, the last one, falls back to key 1, the same key as the name column.
    const int keys[] = {1, 2, 3, 4, 5, 1};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(brv::ui::SortKeyOfCaption(QString::fromUtf8(captions[i])), keys[i]);
    }
}

// A row's tooltip words its failure, or why it was left, in the window's language.
void MainPartsTest::FailureReasonsShowInChinese()
{
    using brv::batch::TFileError;
    using brv::batch::TStage;
    TFileItem readOnly =
        brv::batch::FailedItem("/w/a.htm", {TStage::Write, TFileError::ReadOnly, {}});
    TFileItem noSpace =
        brv::batch::FailedItem("/w/a.htm", {TStage::Backup, TFileError::NoSpace, {}});
    // If there is no stage or error kind, only the message text shows up after the failure prefix.
    TFileItem memory =
        brv::batch::FailedItem("/w/a.htm", {TStage::Other, TFileError::None, "std::bad_alloc"});
    TFileItem same = brv::batch::LeftItem("/w/b.htm", 10, brv::batch::TLeftReason::SameFile);
    same.SameAs = "/w/a.htm";
    TFileItem mode = brv::batch::LeftItem("/w/c.htm", 10, brv::batch::TLeftReason::Check);
    // The last two fields are the mode before and after compression, and they appear in that order
    // joined by an arrow.
    mode.Difference = {brv::verify::TDifferenceKind::Mode, {}, "standards", "quirks"};
    const std::pair<const TFileItem*, const char*> cases[] = {
        {&readOnly, "只读文件"},
        {&noSpace, "备份失败: 磁盘空间不足;文件未改动"},
        {&memory, "失败: std::bad_alloc"},
        {&same, "保持原样: 与此文件相同: /w/a.htm"},
        {&mode, "保持原样: 压缩会改变渲染模式 standards -> quirks"},
    };
    for (const auto& [item, shown] : cases) {
        QCOMPARE(brv::ui::ReasonText(*item), QString::fromUtf8(shown));
    }
}

// Panel 0 tells a preview from a run; panel 1 names the rows left as they were and the failed
// ones after the totals, and is as it always was when there are none.
void MainPartsTest::SummaryNamesWhatTheTotalsLeaveOut()
{
    using brv::batch::TSummary;
    const auto size = [](std::int64_t count) {
        return QString::fromStdString(brv::batch::FormatSize(count));
    };
    // The sizes are formatted through the batch helper, so the test does not depend on its unit
    // rules. The ratio is 1500 / 2000 = 75%.
    const QString totals = QStringLiteral(" 原始大小: ") + size(2000) +
                           QStringLiteral(";  压缩大小:    ") + size(1500) +
                           QStringLiteral(";  比率:  75%");
    // The fields are read here as file count, original bytes, compressed bytes, rows left as they
    // were, and failed rows. Each nonzero count is appended after a full-width semicolon, left
    // rows before failed ones.
    const std::pair<TSummary, QString> cases[] = {
        {{2, 2000, 1500, 0, 0}, totals},
        {{2, 2000, 1500, 3, 0}, totals + QStringLiteral("；3 个保持原样")},
        {{2, 2000, 1500, 0, 1}, totals + QStringLiteral("；1 个失败")},
        {{2, 2000, 1500, 3, 1}, totals + QStringLiteral("；3 个保持原样；1 个失败")},
    };
    for (const auto& [summary, shown] : cases) {
        QCOMPARE(brv::ui::SummaryTotalsText(summary), shown);
    }
    const TSummary two{2, 2000, 1500, 0, 0};
    QCOMPARE(brv::ui::SummaryCountText(two, false), QStringLiteral(" 2 文件已压缩        "));
    // The boolean selects preview wording. Only the verb changes, and the padding stays the same.
    QCOMPARE(brv::ui::SummaryCountText(two, true), QStringLiteral(" 2 文件可压缩        "));
}

void MainPartsTest::ComboRefillKeepsTextAndStaysQuiet()
{
    QComboBox comboBox;
    comboBox.setEditable(true);
    comboBox.setEditText(QStringLiteral("typed"));
    QSignalSpy changes(&comboBox, &QComboBox::editTextChanged);
    // The adapter wraps the live combo box, so refilling through it has to keep the text the user
    // is typing.
    brv::ui::TComboBoxAdapter adapter(comboBox);
    brv::settings::TComboList list;
    list[1] = "first";
    list[3] = "third";
    // Positions 1 and 3 are set, but the combo box ends up with just two items, so missing
    // positions leave no empty entries.
    brv::settings::SetComboList(adapter, list);
    QCOMPARE(comboBox.count(), 2);
    QCOMPARE(comboBox.itemText(1), QStringLiteral("third"));
    QCOMPARE(comboBox.currentText(), QStringLiteral("typed"));
    // The refill must not emit editTextChanged, even though it replaces every item.
    QCOMPARE(changes.count(), 0);
    brv::settings::TComboList back;
    brv::settings::GetComboList(adapter, back);
    // Reading back puts the second item under key 2, so item positions, not the original keys, are
    // what comes back.
    QCOMPARE(QString::fromStdString(back[2]), QStringLiteral("third"));
}

void MainPartsTest::GroupBoxTitleLiesAcrossTheFrame()
{
    QWidget window;
    auto* box = new brv::ui::TXPGroupBox(&window);
    auto* layout = new QVBoxLayout(box);
    auto* inside = new QComboBox(box);
    layout->addWidget(inside);
    auto* title = new QRadioButton(QString::fromUtf8("压缩文件夹中的文件"));
    // The title widget is created without a parent. The test below shows that SetCaptionControl
    // reparents it into the box.
    box->SetCaptionControl(title);
    auto* outer = new QVBoxLayout(&window);
    outer->addWidget(box);
    window.resize(400, 100);
    // The widget must be shown and exposed before the layout has placed the title and grab() can
    // paint real pixels.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(title->parentWidget(), box);
    QCOMPARE(title->pos(), QPoint(8, 0));
    // The frame's top line runs through the middle of the title. For a 20-pixel title this gives
    // 20 / 2 - 1 = 9.
    QCOMPARE(box->FrameTop(), title->height() / 2 - 1);
    QVERIFY(inside->y() >= title->geometry().bottom());
    // The title sits 8 pixels from the left, so the box must be at least 8 pixels plus the title
    // plus another 8 pixels wide.
    QVERIFY(box->width() >= 16 + title->sizeHint().width());
    // The frame's top line runs at FrameTop and is cleared behind the title.
    const QImage image = box->grab().toImage();
    const QColor background = box->palette().color(box->backgroundRole());
    const int pastTitle = title->geometry().right() + 20;
    QVERIFY(image.pixelColor(pastTitle, box->FrameTop()) != background);
    QCOMPARE(image.pixelColor(pastTitle, box->FrameTop() - 1), background);
    // Column 7 is just left of the title at x = 8, so the gap cleared in the frame line starts
    // before the title itself.
    QCOMPARE(image.pixelColor(7, box->FrameTop()), background);
    QCOMPARE(image.pixelColor(title->geometry().right() + 2, box->FrameTop()), background);
}

void MainPartsTest::GapLabelMakesRoomWithoutChangingText()
{
    // The run of five spaces marks where the gap goes. The text before it sets where the gap
    // starts.
    const QString text = QString::fromUtf8("----完全     并且功能强大的、容易使用的日志分析器");
    brv::ui::TGapLabel label(text);
    const int plain = label.sizeHint().width();
    // Setting the gap width leaves text() as it was. Only the width hint and the layout change.
    label.SetGapWidth(200);
    QCOMPARE(label.text(), text);
    QCOMPARE(label.GapRect().width(), 200);
    QCOMPARE(label.sizeHint().width(),
             plain + 200 - label.fontMetrics().horizontalAdvance(QStringLiteral("     ")));
    QCOMPARE(label.GapRect().left(),
             label.fontMetrics().horizontalAdvance(QString::fromUtf8("----完全")));
}

QTEST_MAIN(MainPartsTest)
#include "MainPartsTest.moc"
