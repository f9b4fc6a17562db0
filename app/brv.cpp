// The window program: brv [PATH [switches]].

#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>

#include "batch/CommandLine.h"
#include "settings/OptionsIO.h"
#include "ui/AppIcon.h"
#include "ui/Language.h"
#include "ui/Main.h"

namespace {

// Printed only for --help, before any window exists. Status 2 is returned just below, and 0 and 1
// come from the form's ExitStatus.
const char* const HelpText = R"(Usage:
  brv                      open the window
  brv PATH [switches]      compress the file or the pages of the folder PATH unattended,
                           then close; the window shows the run
  brv --help | --version

The first argument is always the path, whatever it starts with. The switches are brv-cli's
product switches (-m'MASKS' -s -b -y -w -l -q -t -c -d -e -a'NAMES', the more reductions as
--NAME, --NAME+, --NAME-, and --max), one argument each; an unknown one is an error and nothing
runs. A run starts from the stored settings; the switches change them for this run only.
Exit status: 0 done; 1 a file failed; 2 bad usage, or the path or mask was refused.
)";

} // namespace

int main(int argc, char* argv[])
{
    // Read before any window exists, so that --help, --version and a mistake need no display.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // With the Window host, an empty first argument yields an empty reading, so the window opens
    // with no run.
    const brv::batch::TArgumentReading reading =
        brv::batch::ReadArguments(arguments, brv::batch::TArgumentHost::Window);
    if (reading.Error) {
        // Only ExtraPath and UnknownOption have their own words. BadValue, MissingValue and any
        // other problem share "invalid value in".
        std::fprintf(stderr,
                     "brv: %s '%s' (see brv --help); nothing was done\n",
                     reading.Error->Problem == brv::batch::TArgumentProblem::ExtraPath
                         ? "one path only, and a second one:"
                     : reading.Error->Problem == brv::batch::TArgumentProblem::UnknownOption
                         ? "unknown option"
                         : "invalid value in",
                     reading.Error->Argument.c_str());
        return 2;
    }
    if (reading.Arguments.Help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (reading.Arguments.Version) {
        std::printf("brv %s\n", BRV_VERSION);
        return 0;
    }

    // Qt sees the program name only: its own options (-style, -reverse, ...) are paths and
    // switches here.
    int qtArgc = argc > 0 ? 1 : 0;
    // QApplication keeps a reference to this count, so qtArgc must outlive application, as this
    // local does.
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevitor"));
    // The language is installed before the form is built.
    brv::ui::InstallLanguage(brv::ui::ChooseLanguage(brv::settings::ReadOptionText("Language")));
    QApplication::setWindowIcon(brv::ui::ProgramIcon());
    QApplication::setFont(brv::ui::ProgramFont());

    QStringList given;
    for (int i = 0; i < argc; ++i) {
        given << QString::fromLocal8Bit(argv[i]);
    }
    brv::ui::TMainForm mainForm(given);
    mainForm.show();
    const int status = QApplication::exec();
    // A nonzero status from the event loop wins. Otherwise the form's own status is used, for
    // example 1 after a file failed.
    return status != 0 ? status : mainForm.ExitStatus();
}
