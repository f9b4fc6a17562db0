#pragma once
// What the brv-cli tests share: a fixture that runs brv-cli in the test's process with a settings
// folder of its own, and keeps what it wrote.

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::cli::test {

class TCliFixture : public ::testing::Test
{
protected:
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", Config.Path().c_str(), 1); }

    /// One run of brv-cli with these arguments (the program name is added) and standard input;
    /// standard output and error land in Out and Err.
    int Run(std::vector<std::string> arguments, const std::string& input = {})
    {
        arguments.insert(arguments.begin(), "brv-cli");
        std::istringstream in(input);
        Out.str({});
        Err.str({});
        TConsole console{in, Out, Err};
        console.InIsTerminal = InIsTerminal;
        console.ErrIsTerminal = ErrIsTerminal;
        console.Interrupted = &Interrupted;
        console.Language = Language;
        return RunCli(arguments, console);
    }

    batch::test::TTempFolder Config;
    batch::test::TTempFolder Work;
    std::ostringstream Out;
    std::ostringstream Err;
    bool InIsTerminal = false;
    bool ErrIsTerminal = false;
    TLanguage Language = TLanguage::English;
    volatile std::sig_atomic_t Interrupted = 0;
};

} // namespace brv::cli::test
