// brv-cli as a whole process under SIGTERM, SIGHUP and SIGKILL: the run stops after the file in
// hand, and no temporary file stays in the site but after SIGKILL, which the next run removes.

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::cli {
namespace {

using batch::test::TTempFolder;
namespace fs = std::filesystem;

// A started brv-cli whose standard output the test reads.
class TProcess
{
public:
    explicit TProcess(std::vector<std::string> arguments)
    {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        FPid = ::fork();
        if (FPid == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDERR_FILENO);
            std::vector<char*> argv;
            arguments.insert(arguments.begin(), BRV_CLI_PATH);
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            ::execv(BRV_CLI_PATH, argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        FOut = pipeEnds[0];
    }
    ~TProcess() { ::close(FOut); }

    /// Reads standard output up to the first row, so that the run is under way.
    std::string ReadLine()
    {
        std::string line;
        char c = 0;
        while (::read(FOut, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    /// Reads the rest of standard output and waits for the end: the output and the wait status.
    std::pair<std::string, int> Finish()
    {
        std::string rest;
        char block[4096];
        for (ssize_t n; (n = ::read(FOut, block, sizeof(block))) > 0;) {
            rest.append(block, static_cast<std::size_t>(n));
        }
        int status = 0;
        ::waitpid(FPid, &status, 0);
        return {rest, status};
    }
    void Signal(int signal) const { ::kill(FPid, signal); }

private:
    pid_t FPid = -1;
    int FOut = -1;
};

std::vector<std::string> TempFilesIn(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (batch::IsTempFileName(entry.path().filename().string())) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// Enough pages that the run is still going when the first row has been read.
constexpr int Pages = 150;

std::string MakeSite(const TTempFolder& work)
{
    const std::string page =
        "<html>\n<p>  a   page  </p>\n" + std::string(65536, ' ') + "</html>\n";
    for (int i = 0; i < Pages; ++i) {
        work.Write("site/p" + std::to_string(i) + ".htm", page);
    }
    return work.Path("site");
}

TEST(Signals, TermAndHangUpStopAfterTheFileInHandAndLeaveNoTemporaryFile)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        TTempFolder work;
        const std::string site = MakeSite(work);
        TProcess process({site, "-y", "-j1"});
        EXPECT_FALSE(process.ReadLine().empty());
        process.Signal(signal);
        const auto [out, status] = process.Finish();
        ASSERT_TRUE(WIFEXITED(status)) << signal;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_NE(out.find(" compressed, "), std::string::npos) << out; // the totals
        EXPECT_EQ(TempFilesIn(site), std::vector<std::string>{});
    }
}

TEST(Signals, ASecondSignalEndsTheRunAtOnceWithoutTemporaryFiles)
{
    TTempFolder work;
    const std::string site = MakeSite(work);
    TProcess process({site, "-y", "-j4"});
    EXPECT_FALSE(process.ReadLine().empty());
    process.Signal(SIGTERM);
    process.Signal(SIGTERM);
    const int status = process.Finish().second;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(TempFilesIn(site), std::vector<std::string>{});
}

TEST(Signals, ARunRemovesTheLeftoversOfAKilledRunButNotOneStillWritten)
{
    TTempFolder work;
    const std::string site = MakeSite(work);
    TProcess killed({site, "-y", "-j4"});
    EXPECT_FALSE(killed.ReadLine().empty());
    killed.Signal(SIGKILL);
    killed.Finish();
    work.Write("site/sub/.a.htm.brv-Ab12cD", "left by a killed run");
    const std::string written = work.Write("site/.b.htm.brv-Xy34zW", "another run writes it");
    const int lock = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    TProcess next({site, "-y", "-s", "-j2"});
    const auto [out, status] = next.Finish();
    ::close(lock);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(TempFilesIn(site), std::vector<std::string>{written});
    // every page is compressed; no temporary file was taken for a page
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), Pages + 2) << out; // header, totals
}

} // namespace
} // namespace brv::cli
