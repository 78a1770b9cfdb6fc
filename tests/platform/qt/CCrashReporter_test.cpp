// The crash report: a program that faults, throws past everything or calls std::terminate
// leaves one plain-text report with its signal or exception and a call stack naming the
// function that failed; the program itself, killed by a fault signal, does the same; the
// next start is told once; the file keeps the newest reports; a folder that cannot be
// written stops nothing.
#include "CCrashReporter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The environment of a child: ours, with the sanitizers leaving fatal signals to the
// program's own handlers, and the additions.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& additions)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (text.rfind("ASAN_OPTIONS=", 0) == 0 || text.rfind("UBSAN_OPTIONS=", 0) == 0)
            continue;
        entries.push_back(text);
    }
    entries.emplace_back("ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:"
                         "detect_leaks=0");
    entries.emplace_back("UBSAN_OPTIONS=print_stacktrace=0");
    entries.insert(entries.end(), additions.begin(), additions.end());
    return entries;
}

// Starts the program with the arguments; its process id.
pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0) << arguments[0];
    return error == 0 ? pid : -1;
}

// Waits for the child; the signal that ended it (0 when it exited).
int EndingSignal(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CCrashReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = fs::temp_directory_path() /
                  ("quarlo-crash-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        fs::remove_all(mFolder);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::permissions(mFolder, fs::perms::owner_all, error);
        fs::remove_all(mFolder, error);
    }
    int RunProbe(const std::string& how, const fs::path& folder)
    {
        return EndingSignal(Start({QUARLO_CRASH_PROBE, folder.string(), how}, ChildEnvironment({})));
    }
    fs::path Reports() const { return mFolder / "reports" / CCrashReporter::kReportFileName; }

    fs::path mFolder;
};

} // namespace

// Each way of failing: the report names what happened and the function it happened in,
// and the program still ends by the signal it would have ended by.
TEST_F(CCrashReport, NamesTheFailureAndTheFailingFunction)
{
    const struct {
        const char* how;
        int signal;
        std::vector<std::string> lines;
    } rows[] = {
        {"fault", SIGSEGV, {"Signal: 11 SIGSEGV (segmentation fault), code ", ", address 0x0000000000000000"}},
        {"throw", SIGABRT, {"Uncaught exception: std::runtime_error", "Message: the probe's failure"}},
        {"terminate", SIGABRT, {"Uncaught exception: no exception (std::terminate called)"}},
    };
    size_t reports = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        EXPECT_EQ(RunProbe(row.how, mFolder / "reports"), row.signal);
        const std::string text = Read(Reports());
        ++reports;
        EXPECT_EQ(Count(text, CCrashReporter::kSeparator), reports) << "one report more, the others kept";
        const std::string last = text.substr(text.rfind(CCrashReporter::kSeparator));
        for (const std::string& line : row.lines)
            EXPECT_NE(last.find(line), std::string::npos) << line << "\n" << last;
        EXPECT_NE(last.find("Program: Quarlo probe (process "), std::string::npos);
        EXPECT_NE(last.find("Date: 20"), std::string::npos);
        EXPECT_NE(last.find(" UTC\n"), std::string::npos);
        const size_t stack = last.find("Call stack:\n");
        ASSERT_NE(stack, std::string::npos);
        EXPECT_NE(last.find("QuarloProbeFaultingFunction", stack), std::string::npos) << last;
        EXPECT_EQ(Count(last, "Signal: ") + Count(last, "Uncaught exception: "), 1u) << "an abort adds no report";
    }
    // The folder and file are the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat((mFolder / "reports").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(Reports().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);

    // The next start hears of it once.
    std::string path;
    ASSERT_TRUE(CCrashReporter::TakeNewReportNotice((mFolder / "reports").string(), path));
    EXPECT_EQ(path, Reports().string());
    EXPECT_FALSE(CCrashReporter::TakeNewReportNotice((mFolder / "reports").string(), path));
    EXPECT_NE(CCrashReporter::NoticeText(path).find(path), std::string::npos);
}

// The program itself installs the reporter at start: killed by a fault signal while it
// runs, it leaves a report under $XDG_STATE_HOME/quarlo, with its version and stack.
TEST_F(CCrashReport, TheProgramReportsAFaultSignal)
{
    fs::create_directories(mFolder / "config");
    const pid_t pid = Start({QUARLO_PROGRAM},
                            ChildEnvironment({"QT_QPA_PLATFORM=offscreen", "QUARLO_NO_HANDOFF=1",
                                              "XDG_CONFIG_HOME=" + (mFolder / "config").string(),
                                              "XDG_STATE_HOME=" + mFolder.string()}));
    ASSERT_GT(pid, 0);
    // The reporter is installed before the window is built: wait for the folder it makes,
    // then for the program to be well into its start.
    const fs::path folder = mFolder / "quarlo";
    for (int tries = 0; tries < 600 && !fs::exists(folder); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(folder));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(pid, SIGSEGV), 0);
    EXPECT_EQ(EndingSignal(pid), SIGSEGV);
    const std::string text = Read(folder / CCrashReporter::kReportFileName);
    EXPECT_EQ(Count(text, CCrashReporter::kSeparator), 1u);
    EXPECT_NE(text.find("Signal: 11 SIGSEGV"), std::string::npos) << text;
    EXPECT_NE(text.find("Program: Quarlo 2.4"), std::string::npos) << "the version the program shows";
    EXPECT_NE(text.find("Call stack:\n"), std::string::npos);
    std::string path;
    EXPECT_TRUE(CCrashReporter::TakeNewReportNotice(folder.string(), path));
}

// A report folder that cannot be written: the program ends by its signal as before, with
// nothing written and no notice.
TEST_F(CCrashReport, AFolderThatCannotBeWrittenStopsNothing)
{
    fs::create_directories(mFolder);
    // A file where the folder should be.
    std::ofstream(mFolder / "reports") << "not a folder";
    EXPECT_EQ(RunProbe("fault", mFolder / "reports"), SIGSEGV);
    // A folder without write permission.
    fs::create_directories(mFolder / "locked");
    fs::permissions(mFolder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_EQ(RunProbe("throw", mFolder / "locked"), SIGABRT);
        EXPECT_FALSE(fs::exists(mFolder / "locked" / CCrashReporter::kReportFileName));
    }
    std::string path;
    EXPECT_FALSE(CCrashReporter::TakeNewReportNotice((mFolder / "locked").string(), path));
    EXPECT_EQ(Read(mFolder / "reports"), "not a folder");
}

// The file keeps the newest reports: a start trims it to one fewer than the most, so the
// next fault makes it the most; text before the first report goes.
TEST_F(CCrashReport, KeepsTheNewestReports)
{
    const std::string separator = std::string("\n") + CCrashReporter::kSeparator + "\n";
    std::string text = "stray\n";
    for (int i = 1; i <= 7; ++i)
        text += separator + "report " + std::to_string(i) + "\n";
    const std::string kept = CCrashReporter::KeepNewestReports(text, 4);
    EXPECT_EQ(Count(kept, CCrashReporter::kSeparator), 4u);
    EXPECT_EQ(kept.rfind("\n//", 0), 0u) << "starts with a whole report";
    EXPECT_EQ(kept.find("report 3"), std::string::npos);
    EXPECT_NE(kept.find("report 4"), std::string::npos);
    EXPECT_NE(kept.find("report 7"), std::string::npos);
    EXPECT_EQ(CCrashReporter::KeepNewestReports("no reports at all", 4), "");
    EXPECT_EQ(CCrashReporter::KeepNewestReports(text, 9), text.substr(text.find(separator)));

    // Through starts of the probe: never more than the most.
    for (int i = 0; i < CCrashReporter::kMaxReports + 2; ++i)
        ASSERT_EQ(RunProbe("fault", mFolder / "reports"), SIGSEGV);
    EXPECT_EQ(Count(Read(Reports()), CCrashReporter::kSeparator), static_cast<size_t>(CCrashReporter::kMaxReports));
    // The trimmed file, written anew, is still the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat(Reports().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(Reports().string() + ".tmp"));
}

// Reports go only into a folder of the user's own: one that another user owns gets none
// (the program still ends by its signal); one of the user's that others may enter is made
// the user's alone first.
TEST_F(CCrashReport, WritesOnlyIntoAFolderOfTheUsersOwn)
{
    struct Row {
        const char* name;
        bool otherOwner;
        bool written;
    };
    const Row rows[] = {
        {"another user's folder", true, false},
        {"the user's folder, open to all", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = mFolder / (row.otherOwner ? "theirs" : "open");
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0777);
        if (row.otherOwner) {
            // Only the superuser can give a folder away; others cannot make this case.
            if (::geteuid() != 0 || ::chown(folder.c_str(), 65534, 65534) != 0)
                continue;
        }
        EXPECT_EQ(RunProbe("fault", folder), SIGSEGV);
        EXPECT_EQ(fs::exists(folder / CCrashReporter::kReportFileName), row.written);
        EXPECT_EQ(fs::exists(folder / CCrashReporter::kNoticeFileName), row.written);
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, row.written ? 0700u : 0777u);
    }
}
