/*
 * Gives controls keyboard access: an Alt+letter shortcut for a control whose text carries no '&'
 * mark, Enter in a combo box's text field firing an action, and tooltips naming an action's first
 * key. AddMnemonic checks the control's text through TextOf and MarksMnemonic before it makes a
 * window-wide QShortcut owned by the control. TriggerOnEnter puts a TEnterFilter, owned by the
 * box, on the box's line edit.
 */
#include "ui/Keyboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace brv::ui {

namespace {

// Only buttons and labels yield a text, so AddMnemonic always gives any other control its
// shortcut.
QString TextOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    return {};
}

// A '&' before anything but another '&' marks a mnemonic.
bool MarksMnemonic(const QString& text)
{
    // The loop stops one short of the end, so a trailing '&' marks nothing; "Save && Exit" skips
    // the pair and gives false, "&Open" gives true.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// The field's own returnPressed comes twice per key: the field passes Enter on to its combo box,
// which hands it back to the field. Taken here, the key reaches neither a second time.
class TEnterFilter : public QObject
{
public:
    TEnterFilter(QObject* parent, QAction* action)
        : QObject(parent)
        , FAction(action)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Keypad Enter carries KeypadModifier, which is masked off; Shift+Enter or Ctrl+Enter
            // passes on unhandled.
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                FAction->trigger();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* FAction;
};

} // namespace

void TriggerOnEnter(QComboBox* box, QAction* action)
{
    // The filter is a child of the box, so it is destroyed with it.
    box->lineEdit()->installEventFilter(new TEnterFilter(box, action));
}

void AddMnemonic(QWidget* control, char letter)
{
    if (MarksMnemonic(TextOf(control))) {
        return;
    }
    auto* shortcut =
        new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (letter - 'A'))), control);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, control, [control] {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        } else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy()) {
            label->buddy()->setFocus(Qt::ShortcutFocusReason);
        }
    });
}

void SetActionShortcuts(QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    QString text = action->text();
    // "&Open" with Ctrl+O gives the tooltip "Open (Ctrl+O)"; with no keys the tooltip is the text
    // alone.
    text.remove(QLatin1Char('&'));
    if (!keys.isEmpty()) {
        text += QStringLiteral(" (%1)").arg(keys.first().toString(QKeySequence::NativeText));
    }
    action->setToolTip(text);
}

} // namespace brv::ui
