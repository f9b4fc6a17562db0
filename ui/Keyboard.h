#pragma once
// Keys for the mouse's work. The Chinese texts are the product's own and carry no mnemonic
// marks, so their controls get Alt+letter as a shortcut of their own; the English translation
// marks the same letters with '&', and Qt handles those itself.

#include <QKeySequence>
#include <QList>

class QAction;
class QComboBox;
class QWidget;

namespace brv::ui {

/// Gives control Alt+letter in its window: a button is focused and clicked, a label's buddy
/// focused. A control whose text marks its own mnemonic with '&' gets nothing.
void AddMnemonic(QWidget* control, char letter);

/// Makes Enter (or the keypad's) in the box's text field trigger action, once per key press.
void TriggerOnEnter(QComboBox* box, QAction* action);

/// Sets the action's keys and names the first in its tooltip, after its text.
void SetActionShortcuts(QAction* action, const QList<QKeySequence>& keys);

} // namespace brv::ui
