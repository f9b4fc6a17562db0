// The window program: brv [PATH [switches]].

#include <cstdio>
#include <cstring>

#include <QApplication>

#include "ui/AppIcon.h"
#include "ui/Language.h"
#include "ui/Main.h"

int main(int argc, char* argv[])
{
    // Answered before any window exists, so that it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("brv %s\n", BRV_VERSION);
        return 0;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevitor"));
    brv::ui::InstallLanguage(brv::ui::ChooseLanguage());
    QApplication::setWindowIcon(brv::ui::ProgramIcon());
    QApplication::setFont(brv::ui::ProgramFont());

    brv::ui::TMainForm mainForm(QApplication::arguments());
    mainForm.show();
    return QApplication::exec();
}
