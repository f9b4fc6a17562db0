#include "ui/Keyboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QShortcut>

namespace brv::ui {

namespace {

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

} // namespace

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
    text.remove(QLatin1Char('&'));
    if (!keys.isEmpty()) {
        text += QStringLiteral(" (%1)").arg(keys.first().toString(QKeySequence::NativeText));
    }
    action->setToolTip(text);
}

} // namespace brv::ui
