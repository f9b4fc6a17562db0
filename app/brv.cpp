// The window program: brv [PATH [switches]].

#include <QApplication>

#include "ui/AppIcon.h"
#include "ui/Main.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevitor"));
    QApplication::setWindowIcon(brv::ui::ProgramIcon());
    QApplication::setFont(brv::ui::ProgramFont());

    brv::ui::TMainForm mainForm(QApplication::arguments());
    mainForm.show();
    return QApplication::exec();
}
