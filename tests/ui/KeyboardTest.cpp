// Alt+letter reaches the controls whose Chinese texts carry no mnemonic mark, and leaves those
// whose translated texts mark their own to Qt; an action's tooltip names its key.

#include "ui/Keyboard.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void AltLetterReachesTheControl()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* radio = new QRadioButton(QStringLiteral("压缩文件"));
        auto* other = new QRadioButton(QStringLiteral("压缩文件夹中的文件"));
        auto* label = new QLabel(QStringLiteral("过滤"));
        auto* edit = new QLineEdit;
        label->setBuddy(edit);
        auto* check = new QCheckBox(QStringLiteral("包含子文件夹"));
        for (QWidget* widget : std::initializer_list<QWidget*>{other, radio, label, edit, check}) {
            layout->addWidget(widget);
        }
        // Checking the other radio button first means radio's later checked state can only come
        // from Alt+F, not from being the group's default.
        other->setChecked(true);
        brv::ui::AddMnemonic(radio, 'F');
        brv::ui::AddMnemonic(label, 'M');
        brv::ui::AddMnemonic(check, 'S');
        window.show();
        window.activateWindow();
        // Key clicks only reach shortcuts in the active window, so no key is pressed until the
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QVERIFY(radio->isChecked());
        QVERIFY(radio->hasFocus());
        // The label takes no focus itself: its mnemonic hands focus to the buddy set above, the
        // line edit.
        QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
        QVERIFY(edit->hasFocus());
        // A new check box starts unchecked, so isChecked shows that Alt+S toggled it as a click
        // would.
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        QVERIFY(check->isChecked());
    }

    // A text with its own mark gets no second shortcut, which would make the key ambiguous.
    void MarkedTextIsLeftToQt()
    {
        QPushButton marked(QStringLiteral("&Browse..."));
        brv::ui::AddMnemonic(&marked, 'B');
        QVERIFY(marked.findChildren<QShortcut*>().isEmpty());
        // A doubled ampersand is a literal ampersand, not a mark, so this text still gets exactly
        // one added shortcut.
        QPushButton ampersand(QStringLiteral("Save && close"));
        brv::ui::AddMnemonic(&ampersand, 'S');
        QCOMPARE(ampersand.findChildren<QShortcut*>().size(), 1);
    }

    void TooltipNamesTheKey()
    {
        QAction action(QStringLiteral("压缩"));
        brv::ui::SetActionShortcuts(&action, {QKeySequence(Qt::CTRL | Qt::Key_Return)});
        QCOMPARE(action.toolTip(), QStringLiteral("压缩 (Ctrl+Return)"));
        // The mark is dropped from the tooltip, which shows the bare text and then the key in
        // parentheses.
        QAction english(QStringLiteral("&Options"));
        brv::ui::SetActionShortcuts(&english, {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
        QCOMPARE(english.toolTip(), QStringLiteral("Options (Ctrl+,)"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
