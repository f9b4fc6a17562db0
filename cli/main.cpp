// The program entry of brv-cli.

#include <csignal>
#include <iostream>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"

namespace {

volatile std::sig_atomic_t Interrupted = 0;

void OnInterrupt(int)
{
    Interrupted = 1;
}

// The first interrupt asks the run to stop after the file in hand; a second one ends the process.
void WatchInterrupts()
{
    struct sigaction action
    {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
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
    console.Interrupted = &Interrupted;
    console.WatchInterrupts = WatchInterrupts;
    return brv::cli::RunCli(arguments, console);
}
