// The program entry of brv-cli.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "batch/Files.h"
#include "cli/Cli.h"

namespace {

volatile std::sig_atomic_t Interrupted = 0;

// The first of SIGINT, SIGTERM and SIGHUP asks the run to stop after the file in hand; a second
// one ends the process at once, without the temporary files it was writing.
void OnInterrupt(int signal)
{
    if (Interrupted != 0) {
        brv::batch::RemoveTempFilesAndExit(128 + signal);
    }
    Interrupted = signal;
}

void WatchInterrupts()
{
    struct sigaction action
    {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int TerminalWidth()
{
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false); // whole blocks in and out, not a call per byte
    const std::vector<std::string> arguments(argv, argv + argc);
    brv::cli::TConsole console{std::cin, std::cout, std::cerr};
    console.InIsTerminal = ::isatty(STDIN_FILENO) == 1;
    console.ErrIsTerminal = ::isatty(STDERR_FILENO) == 1;
    console.TerminalWidth = TerminalWidth();
    console.Language = brv::cli::LanguageOfLocale(
        std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    console.Interrupted = &Interrupted;
    console.WatchInterrupts = WatchInterrupts;
    return brv::cli::RunCli(arguments, console);
}
