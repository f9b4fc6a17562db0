// The options dialog edits the one options record: OK stores all nine values as typed; Cancel,
// Esc and the close button store nothing.

#include "ui/Options.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "settings/OptionsIO.h"
#include "ui/XPCtrls.h"

using brv::settings::ProgramOptions;
using brv::settings::TProgramOptions;
using brv::ui::ExecuteOptionsForm;
using brv::ui::TOptionsForm;

namespace {

// Runs action on the options dialog once its modal loop runs; a dialog the action leaves open is
// rejected, so a failing test cannot hang.
void WhenShown(std::function<void(TOptionsForm&)> action)
{
    // A zero-delay timer fires only once an event loop runs, here the dialog's own modal loop, so
    // the caller queues this before calling ExecuteOptionsForm, which blocks until the dialog
    // closes.
    QTimer::singleShot(0, [action] {
        auto* form = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        // QVERIFY2 inside a lambda records the failure but returns only from the lambda, not from
        // the test function.
        QVERIFY2(form, "the options dialog is not the active modal window");
        action(*form);
        // The action may already have closed the dialog with OK or Cancel; rejecting only a
        // visible dialog keeps that result and still ends the modal loop when the action left it
        // open.
        if (form->isVisible()) {
            form->reject();
        }
    });
}

// Finds a check box by object name anywhere below the form; in builds with asserts a misspelt name
// stops at once instead of being dereferenced as null.
QCheckBox* Box(TOptionsForm& form, const char* name)
{
    auto* box = form.findChild<QCheckBox*>(QString::fromLatin1(name));
    Q_ASSERT(box);
    return box;
}

// Unlike Box, no check is made; findChild returns null when no child has this name.
QComboBox* LanguageBox(TOptionsForm& form)
{
    return form.findChild<QComboBox*>(QStringLiteral("LanguageComboBox"));
}

QLineEdit* MetasEdit(TOptionsForm& form)
{
    return form.findChild<QLineEdit*>(QStringLiteral("MetasEdit"));
}

// ProgramOptions is one global record shared by every test function, so each test first sets its
// switches, Metas, Backup and Verify to a known state; Language is left as the previous test
// stored it.
void SetAll(bool on, const std::string& metas)
{
    auto& o = ProgramOptions.Switches;
    o.RemoveWhitespaces = o.MergeLine = o.RemoveQuotes = o.UseShortTags = on;
    o.RemoveComments = o.RemoveMetas = o.RemoveDocType = on;
    o.ShortDocType = o.DefaultAttributes = o.OptionalEndTags = o.StyleAttributes = on;
    o.ClassLists = on;
    o.Metas = metas;
    ProgramOptions.Backup = on;
    ProgramOptions.Verify = on;
}

// Compares the fields SetAll sets plus Language, so a language change made in the dialog also
// counts as a difference.
bool SameOptions(const TProgramOptions& a, const TProgramOptions& b)
{
    const auto& x = a.Switches;
    const auto& y = b.Switches;
    return x.RemoveWhitespaces == y.RemoveWhitespaces && x.MergeLine == y.MergeLine &&
           x.RemoveQuotes == y.RemoveQuotes && x.UseShortTags == y.UseShortTags &&
           x.RemoveComments == y.RemoveComments && x.RemoveMetas == y.RemoveMetas &&
           x.RemoveDocType == y.RemoveDocType && x.Metas == y.Metas && a.Backup == b.Backup &&
           x.ShortDocType == y.ShortDocType && x.DefaultAttributes == y.DefaultAttributes &&
           x.OptionalEndTags == y.OptionalEndTags && x.StyleAttributes == y.StyleAttributes &&
           x.ClassLists == y.ClassLists && a.Verify == b.Verify && a.Language == b.Language;
}

// Every check box of the dialog, used only to iterate; the order does not match the field order of
// EachFieldHasItsOwnBox (Lines comes before Space here), so no index in this array names a field.
const char* const BoxNames[] = {"LinesCheckBox",
                                "SpaceCheckBox",
                                "QuotesCheckBox",
                                "ShortTagsCheckBox",
                                "CommentsCheckBox",
                                "DocTypeCheckBox",
                                "MetasCheckBox",
                                "ShortDocTypeCheckBox",
                                "DefaultAttributesCheckBox",
                                "OptionalEndTagsCheckBox",
                                "StyleAttributesCheckBox",
                                "ClassListsCheckBox",
                                "BackupCheckBox",
                                "VerifyCheckBox"};

} // namespace

class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each field shows in its own box, both ways: one field on at a time shows exactly one box
    // checked, and checking exactly that box stores exactly that field.
    void EachFieldHasItsOwnBox_data()
    {
        // Each row pairs a box name with the index of the field it must show, as fieldOf numbers
        // them.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("field");
        // Fields by their place in the record: 0..6 the seven, 7..11 the more reductions,
        // 12 Backup, 13 Verify.
        const std::pair<const char*, int> rows[] = {{"SpaceCheckBox", 0},
                                                    {"LinesCheckBox", 1},
                                                    {"QuotesCheckBox", 2},
                                                    {"ShortTagsCheckBox", 3},
                                                    {"CommentsCheckBox", 4},
                                                    {"MetasCheckBox", 5},
                                                    {"DocTypeCheckBox", 6},
                                                    {"ShortDocTypeCheckBox", 7},
                                                    {"DefaultAttributesCheckBox", 8},
                                                    {"OptionalEndTagsCheckBox", 9},
                                                    {"StyleAttributesCheckBox", 10},
                                                    {"ClassListsCheckBox", 11},
                                                    {"BackupCheckBox", 12},
                                                    {"VerifyCheckBox", 13}};
        for (const auto& [box, field] : rows) {
            // Rows are named by the box, so a failure report names the box at fault.
            QTest::newRow(box) << QString::fromLatin1(box) << field;
        }
    }

    void EachFieldHasItsOwnBox()
    {
        QFETCH(QString, box);
        QFETCH(int, field);
        // Maps a row's field index to a reference into the global record, so the same lambda both
        // sets the field before the dialog and reads it after; e.g. index 5 is RemoveMetas, which
        // MetasCheckBox must show.
        auto fieldOf = [](int i) -> bool& {
            auto& o = ProgramOptions.Switches;
            bool* fields[] = {&o.RemoveWhitespaces,
                              &o.MergeLine,
                              &o.RemoveQuotes,
                              &o.UseShortTags,
                              &o.RemoveComments,
                              &o.RemoveMetas,
                              &o.RemoveDocType,
                              &o.ShortDocType,
                              &o.DefaultAttributes,
                              &o.OptionalEndTags,
                              &o.StyleAttributes,
                              &o.ClassLists,
                              &ProgramOptions.Backup,
                              &ProgramOptions.Verify};
            return *fields[i];
        };

        // Every field off, then exactly one on: for field 12 only Backup is true, so only
        // BackupCheckBox may show checked.
        SetAll(false, "");
        fieldOf(field) = true;
        // Filled inside the lambda and compared only after the dialog closes, because a QCOMPARE
        // in the lambda would leave just the lambda.
        QStringList shownChecked;
        WhenShown([&](TOptionsForm& form) {
            for (const char* name : BoxNames) {
                if (Box(form, name)->isChecked()) {
                    shownChecked << QString::fromLatin1(name);
                }
            }
            // Store the reverse: every box but this one.
            for (const char* name : BoxNames) {
                // Storing the opposite of what was shown proves the other direction: a box wired
                // to the wrong field would leave the tested field on and some other field off.
                Box(form, name)->setChecked(QString::fromLatin1(name) != box);
            }
            // OK accepts the dialog, so ExecuteOptionsForm returns true and the record is written.
            form.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        QVERIFY(ExecuteOptionsForm(nullptr));
        // Exactly one name may have been checked, and it must be this row's box.
        QCOMPARE(shownChecked, QStringList(box));
        for (int i = 0; i < 13; ++i) {
            // After the reverse store, field i reads false only when it is the tested field; for
            // field 3, UseShortTags must be false and RemoveWhitespaces true.
            QCOMPARE(fieldOf(i), i != field);
        }
    }

    // The META list is stored exactly as typed, blanks and all, and an empty list is stored
    // while its box stays checked; Enter in the edit acts as OK.
    void MetasAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // Leading and trailing blanks and empty segments between semicolons must survive
        // unchanged.
        QTest::newRow("blanks around names") << QStringLiteral("  keywords ; Generator;;");
        // An empty list with RemoveMetas still on, since SetAll(true, ...) sets it first.
        QTest::newRow("empty with the box set") << QString();
        // The text passes through std::string and is compared with fromStdString, which reads
        // UTF-8, so the dialog must store it as UTF-8.
        QTest::newRow("non-ASCII") << QStringLiteral("作者; Author");
    }

    void MetasAreStoredAsTyped()
    {
        QFETCH(QString, typed);
        SetAll(true, "Generator;ProgId");
        WhenShown([&](TOptionsForm& form) {
            // The edit shows the stored list before anything is typed.
            QCOMPARE(MetasEdit(form)->text(), QStringLiteral("Generator;ProgId"));
            // Focus puts the Return key into the line edit, where the test expects it to act as
            // OK.
            MetasEdit(form)->setFocus();
            MetasEdit(form)->setText(typed);
            QTest::keyClick(MetasEdit(form), Qt::Key_Return);
        });
        QVERIFY(ExecuteOptionsForm(nullptr));
        QCOMPARE(QString::fromStdString(ProgramOptions.Switches.Metas), typed);
        // Emptying the list does not clear the box: RemoveMetas stays as SetAll left it.
        QVERIFY(ProgramOptions.Switches.RemoveMetas);
    }

    // The language choice shows the stored value, one the program does not know as automatic,
    // and OK stores the one picked.
    void LanguageChoiceShowsAndIsStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("storedAfter");
        // shown and picked are combo indexes in the item order checked below: 0 automatic, 1
        // Chinese, 2 English.
        QTest::newRow("auto to English") << "auto" << 0 << 2 << "en";
        QTest::newRow("Chinese to auto") << "zh" << 1 << 0 << "auto";
        QTest::newRow("English to Chinese") << "en" << 2 << 1 << "zh";
        // An unknown stored code shows index 0, and OK with index 0 replaces it with "auto".
        QTest::newRow("unknown shows auto") << "fr" << 0 << 0 << "auto";
    }

    void LanguageChoiceShowsAndIsStored()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(int, picked);
        QFETCH(QString, storedAfter);
        // Set before ExecuteOptionsForm, since the dialog reads the record when it is created and
        // shown.
        ProgramOptions.Language = stored.toStdString();
        // Starts at -1 so that a lambda that never ran cannot pass as index 0.
        int shownIndex = -1;
        QStringList items;
        WhenShown([&](TOptionsForm& form) {
            QComboBox* box = LanguageBox(form);
            shownIndex = box->currentIndex();
            for (int i = 0; i < box->count(); ++i) {
                items << box->itemText(i);
            }
            box->setCurrentIndex(picked);
            form.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        QVERIFY(ExecuteOptionsForm(nullptr));
        QCOMPARE(shownIndex, shown);
        // The fixed item order is what ties each index in the rows above to its language code.
        QCOMPARE(items, (QStringList{"自动", "中文", "English"}));
        QCOMPARE(QString::fromStdString(ProgramOptions.Language), storedAfter);
    }

    // Changed boxes and text go nowhere when the dialog is left any way but OK.
    void LeavingWithoutOkStoresNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("close button") << QStringLiteral("close");
    }

    void LeavingWithoutOkStoresNothing()
    {
        QFETCH(QString, way);
        SetAll(true, "Generator");
        // A full copy taken after SetAll; whatever Language the last test left is part of it and
        // must also be unchanged.
        const TProgramOptions before = ProgramOptions;
        WhenShown([&](TOptionsForm& form) {
            // Clears every box, changes the text and picks index 2, so any field stored by mistake
            // would differ from before.
            for (const char* name : BoxNames) {
                Box(form, name)->setChecked(false);
            }
            MetasEdit(form)->setText(QStringLiteral("changed"));
            LanguageBox(form)->setCurrentIndex(2);
            if (way == QLatin1String("cancel")) {
                form.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            } else if (way == QLatin1String("esc")) {
                // Escape on a dialog rejects it.
                QTest::keyClick(&form, Qt::Key_Escape);
            } else {
                // close() on a dialog takes the same path as the window's close button, which
                // rejects.
                form.close();
            }
            QVERIFY(!form.isVisible());
        });
        // Any way out but OK makes ExecuteOptionsForm return false.
        QVERIFY(!ExecuteOptionsForm(nullptr));
        QVERIFY(SameOptions(ProgramOptions, before));
    }

    // Every use gets a fresh dialog that shows the record as it is now, not as a former
    // dialog left it.
    void EveryUseShowsTheRecordAfresh()
    {
        // Metas starts as "a" and every box starts off; the first dialog checks Lines and is then
        // rejected, so the record keeps Lines off.
        SetAll(false, "a");
        WhenShown([](TOptionsForm& form) {
            Box(form, "LinesCheckBox")->setChecked(true);
            form.reject();
        });
        // The result is ignored; only the record that remains matters here.
        ExecuteOptionsForm(nullptr);
        // A string, not a literal: g++ 12 warns falsely about an overlapping copy here.
        ProgramOptions.Switches.Metas = std::string("b");
        // Starts true so the later check fails if the second dialog kept the box the first one
        // checked, or if the lambda never ran.
        bool linesChecked = true;
        QString metas;
        WhenShown([&](TOptionsForm& form) {
            linesChecked = Box(form, "LinesCheckBox")->isChecked();
            metas = MetasEdit(form)->text();
            form.reject();
        });
        ExecuteOptionsForm(nullptr);
        QVERIFY(!linesChecked);
        // "b" was set between the two uses, so the second dialog must have read the record again
        // rather than kept the first dialog's text.
        QCOMPARE(metas, QStringLiteral("b"));
    }

    // Every reduction explains itself; the two that can change what a browser shows say so.
    void ReductionsCarryTheirWarnings()
    {
        // Never shown: the tooltips must already be set when the form is constructed.
        TOptionsForm form;
        for (const char* name : BoxNames) {
            // BackupCheckBox alone is exempt; every other box, Verify included, must have a
            // tooltip.
            if (QByteArray(name) != "BackupCheckBox") {
                QVERIFY2(!Box(form, name)->toolTip().isEmpty(), name);
            }
        }
        // The DocType and ShortTags reductions must name in their tooltips the effect each has on
        // how a browser shows a page.
        QVERIFY(Box(form, "DocTypeCheckBox")->toolTip().contains(QStringLiteral("quirks mode")));
        QVERIFY(Box(form, "ShortTagsCheckBox")->toolTip().contains(QStringLiteral("strong")));
        QVERIFY(Box(form, "ShortTagsCheckBox")->toolTip().contains(QStringLiteral("em")));
    }

    // Every box carries its caption across the frame line, 8 pixels in, as the main window's do.
    void GroupBoxCaptionsLieAcrossTheFrame()
    {
        TOptionsForm form;
        // Shown and exposed so layout has run and positions and size hints are real.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const std::pair<const char*, const char*> boxes[] = {
            {"OptimizerGroupBox", "压缩"}, {"MoreGroupBox", "更多压缩"}, {"OtherGroupBox", "其它"}};
        for (const auto& [name, caption] : boxes) {
            auto* box = form.findChild<brv::ui::TXPGroupBox*>(QString::fromLatin1(name));
            QVERIFY2(box, name);
            // The caption is a separate child label returned by CaptionControl, not the group
            // box's own title.
            auto* label = qobject_cast<QLabel*>(box->CaptionControl());
            QVERIFY2(label, name);
            QCOMPARE(label->text(), QString::fromUtf8(caption));
            // Label at x 8 and y 0 in the group box's coordinates, so it lies across the frame's
            // top line.
            QCOMPARE(label->pos(), QPoint(8, 0));
            // The frame's top line runs through the middle of the label: for a label 17 pixels
            // high, 17 / 2 - 1 = 7.
            QCOMPARE(box->FrameTop(), label->sizeHint().height() / 2 - 1);
            // The built-in title stays empty, so only the label draws the caption.
            QVERIFY(box->title().isEmpty());
        }
    }
};

QTEST_MAIN(OptionsTest)
#include "OptionsTest.moc"
