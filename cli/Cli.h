#pragma once
// brv-cli: the headless host of a batch run and the standard-input filter. Everything but main()
// lives here, so that tests run the program in-process with string streams.

#include <csignal>
#include <istream>
#include <ostream>
#include <span>
#include <string>

#include "cli/Messages.h"

namespace brv::cli {

/// Exit statuses of brv-cli.
enum TExitCode : int
{
    ExitOk = 0,            // every file compressed (or the filter, help, settings done)
    ExitFailedFiles = 1,   // the run ended, and at least one file failed
    ExitUsage = 2,         // bad usage, a warning about the path or mask, or no way to confirm
    ExitDeclined = 3,      // the confirmation question was answered No
    ExitInterrupted = 128, // + the signal: stopped by SIGINT (130), SIGTERM (143) or SIGHUP (129)
                           // after the file in hand
};

/// The process's streams and what is known about them.
struct TConsole
{
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    bool InIsTerminal = false;  // a confirmation question can be asked
    bool ErrIsTerminal = false; // a progress line can be drawn
    int TerminalWidth = 80;
    /// The language of messages, rows and totals.
    TLanguage Language = TLanguage::English;
    /// The signal that asked the run to stop (0 for none); the run then stops after the current
    /// file.
    const volatile std::sig_atomic_t* Interrupted = nullptr;
    /// Called as a run starts, so that from then on an interrupt stops the run, not the process.
    void (*WatchInterrupts)() = nullptr;
};

/// Runs brv-cli with its arguments (program name first); the result is the exit status.
int RunCli(std::span<const std::string> arguments, TConsole& console);

} // namespace brv::cli
