/*
 * Builds the OK row that the small dialogs share: a default button that accepts its dialog,
 * translated under one fixed context so that every dialog uses a single translation.
 */
#include "ui/DialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace brv::ui {

TOkButtonRow MakeOkButtonRow(QDialog* dialog)
{
    auto* button =
        new QPushButton(QCoreApplication::translate("brv::ui::TDialogButtons", "确定"), dialog);
    button->setObjectName(QStringLiteral("OKButton"));
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred whatever the dialog's width.
    row->addStretch(1);
    row->addWidget(button);
    row->addStretch(1);
    return {button, row};
}

} // namespace brv::ui
