#include "CCrashReporter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

#include <cxxabi.h>
#include <execinfo.h>

namespace {

// Everything the handler reads is prepared here at Install, so that it allocates nothing.
constexpr size_t kPathBytes = 4096;
char gReportPath[kPathBytes];
char gNoticePath[kPathBytes];
char gVersion[64];
bool gHavePaths = false;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
struct sigaction gPrevious[kSignalCount];
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;

// Large enough for the handler and backtrace on an overflowed main stack.
alignas(16) char gAlternateStack[1 << 16];

std::atomic<bool> gWriting{false};
// std::terminate wrote its report and aborts: the SIGABRT that follows adds none.
std::atomic<bool> gTerminateReported{false};

constexpr int kMaxFrames = 64;

// ---- async-signal-safe writing

// A fixed buffer of one report line, written out with write(2).
class CLine {
public:
    explicit CLine(int fd) : mFd(fd) {}
    CLine& Text(const char* text)
    {
        while (text != nullptr && *text != '\0' && mUsed < sizeof(mBuffer))
            mBuffer[mUsed++] = *text++;
        return *this;
    }
    CLine& Unsigned(uint64_t value, int width = 0)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 24);
        for (int pad = count; pad < width; ++pad)
            Text("0");
        while (count > 0 && mUsed < sizeof(mBuffer))
            mBuffer[mUsed++] = digits[--count];
        return *this;
    }
    CLine& Hex(uintptr_t value)
    {
        static const char kDigits[] = "0123456789abcdef";
        Text("0x");
        for (int shift = static_cast<int>(sizeof(value) * 8) - 4; shift >= 0; shift -= 4)
            if (mUsed < sizeof(mBuffer))
                mBuffer[mUsed++] = kDigits[(value >> shift) & 0xF];
        return *this;
    }
    void End()
    {
        Text("\n");
        size_t done = 0;
        while (done < mUsed) {
            const ssize_t written = ::write(mFd, mBuffer + done, mUsed - done);
            if (written <= 0) {
                if (written < 0 && errno == EINTR)
                    continue;
                break;
            }
            done += static_cast<size_t>(written);
        }
        mUsed = 0;
    }

private:
    int mFd;
    char mBuffer[1024];
    size_t mUsed = 0;
};

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (segmentation fault)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGFPE:
        return "SIGFPE (arithmetic exception)";
    case SIGABRT:
        return "SIGABRT (aborted)";
    default:
        return "signal";
    }
}

// The civil date of days since 1970-01-01 (the proleptic Gregorian calendar), by plain
// integer arithmetic: gmtime is not safe in a signal handler.
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Opens the report file and writes the lines every report starts with; -1 when it cannot.
int BeginReport()
{
    if (!gHavePaths)
        return -1;
    const int fd = ::open(gReportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    CLine(fd).End();
    CLine(fd).Text(CCrashReporter::kSeparator).End();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t seconds = now.tv_sec;
    int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(seconds / 86400, year, month, day);
    const int64_t ofDay = seconds % 86400;
    CLine(fd)
        .Text("Date: ")
        .Unsigned(static_cast<uint64_t>(year), 4)
        .Text("-")
        .Unsigned(month, 2)
        .Text("-")
        .Unsigned(day, 2)
        .Text("  Time: ")
        .Unsigned(static_cast<uint64_t>(ofDay / 3600), 2)
        .Text(":")
        .Unsigned(static_cast<uint64_t>(ofDay / 60 % 60), 2)
        .Text(":")
        .Unsigned(static_cast<uint64_t>(ofDay % 60), 2)
        .Text(" UTC")
        .End();
    CLine(fd).Text("Program: Quarlo ").Text(gVersion).Text(" (process ").Unsigned(static_cast<uint64_t>(::getpid()))
        .Text(")")
        .End();
    return fd;
}

// The call stack, then the notice for the next start; closes the file.
void EndReport(int fd)
{
    CLine(fd).End();
    CLine(fd).Text("Call stack:").End();
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // A frame's address is where its call returns to, which for a call that never returns
    // (a throw, std::terminate) is past the end of the calling function and would be named
    // after the next one: one byte back lies in the call itself. The interrupted frame's
    // address is the faulting instruction, which stays in its function.
    for (int frame = 0; frame < count; ++frame)
        frames[frame] = static_cast<char*>(frames[frame]) - 1;
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    ::close(fd);
    const int notice = ::open(gNoticePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (notice >= 0)
        ::close(notice);
}

void OnFatalSignal(int signal, siginfo_t* info, void* /*context*/)
{
    const bool alreadyWriting = gWriting.exchange(true);
    if (!alreadyWriting && !(signal == SIGABRT && gTerminateReported.load())) {
        const int fd = BeginReport();
        if (fd >= 0) {
            CLine line(fd);
            line.Text("Signal: ").Unsigned(static_cast<uint64_t>(signal)).Text(" ").Text(SignalName(signal));
            if (info != nullptr) {
                line.Text(", code ").Unsigned(static_cast<uint64_t>(static_cast<uint32_t>(info->si_code)));
                // Only a fault the kernel raised has an address; a signal sent by a
                // process (code 0 or below) carries the sender's numbers there instead.
                if (info->si_code > 0 && signal != SIGABRT)
                    line.Text(", address ").Hex(reinterpret_cast<uintptr_t>(info->si_addr));
            }
            line.End();
            EndReport(fd);
        }
    }
    // The handler was installed to run once: the signal's default action follows when it
    // is delivered again on return (a fault repeats; an abort is raised again).
    ::raise(signal);
}

void OnTerminate()
{
    // Not a signal handler: the exception may be looked at with the usual means, but the
    // report is written as the handler writes it so that both read alike.
    const char* type = "an unknown exception";
    std::string what;
    char* demangled = nullptr;
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            int status = 0;
            demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
            type = demangled != nullptr ? demangled : typeid(e).name();
            what = e.what();
        } catch (...) {
        }
    } else {
        type = "no exception (std::terminate called)";
    }
    if (what.size() > 900)
        what.resize(900);
    if (!gWriting.exchange(true)) {
        const int fd = BeginReport();
        if (fd >= 0) {
            CLine(fd).Text("Uncaught exception: ").Text(type).End();
            if (!what.empty())
                CLine(fd).Text("Message: ").Text(what.c_str()).End();
            EndReport(fd);
        }
        gTerminateReported = true;
        gWriting = false;
    }
    std::free(demangled);
    std::abort();
}

// Whether the folder is a folder of this user's, made the user's alone (0700): reports may
// hold paths and texts of the user's documents, and a folder another user owns or may
// write to could swap the file for one of its own.
bool MakePrivateFolder(const std::string& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

// Writes the text as the file, readable by the user alone, through a temporary file in
// its folder renamed over it; false, leaving the file as it was, when it cannot.
bool ReplacePrivateFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
    const bool whole = done == text.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !whole || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool CopyInto(char* target, size_t size, const std::string& text)
{
    if (text.size() + 1 > size)
        return false;
    std::memcpy(target, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

std::string CCrashReporter::DefaultFolder()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return std::string(state) + "/quarlo";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/state/quarlo";
    return {};
}

std::string CCrashReporter::KeepNewestReports(const std::string& text, int keep)
{
    const std::string separator = std::string("\n") + kSeparator + "\n";
    std::vector<size_t> starts;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at + 1))
        starts.push_back(at);
    // A report begins with the empty line before its separator, the line break the match
    // starts with.
    if (keep <= 0 || starts.empty())
        return {};
    return text.substr(starts.size() > static_cast<size_t>(keep) ? starts[starts.size() - keep] : starts.front());
}

void CCrashReporter::Install(const std::string& folder, const std::string& version)
{
    gHavePaths = false;
    std::error_code error;
    if (!folder.empty()) {
        // Made for the user alone: missing parents too (as ~/.local/state would be).
        const mode_t mask = ::umask(077);
        std::filesystem::create_directories(folder, error);
        ::umask(mask);
        if (!error && MakePrivateFolder(folder)) {
            const std::string report = folder + "/" + kReportFileName;
            gHavePaths = CopyInto(gReportPath, sizeof gReportPath, report) &&
                         CopyInto(gNoticePath, sizeof gNoticePath, folder + "/" + kNoticeFileName);
            // Older reports go, so that the file stays small; a file that cannot be read or
            // written back is left as it is.
            std::ifstream in(report, std::ios::binary);
            if (gHavePaths && in) {
                std::stringstream all;
                all << in.rdbuf();
                const std::string text = all.str();
                const std::string kept = KeepNewestReports(text, kMaxReports - 1);
                in.close();
                if (kept.size() != text.size())
                    ReplacePrivateFile(report, kept);
            }
        }
    }
    std::strncpy(gVersion, version.c_str(), sizeof gVersion - 1);
    gVersion[sizeof gVersion - 1] = '\0';

    // backtrace loads its unwinder on first use, which allocates: do it now, not in the
    // handler.
    void* frames[2];
    ::backtrace(frames, 2);

    if (gInstalled)
        return;
    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    gInstalled = true;
}

void CCrashReporter::Uninstall()
{
    if (!gInstalled)
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    gInstalled = false;
    gHavePaths = false;
}

bool CCrashReporter::TakeNewReportNotice(const std::string& folder, std::string& reportPath)
{
    if (folder.empty())
        return false;
    std::error_code error;
    const std::filesystem::path notice = std::filesystem::path(folder) / kNoticeFileName;
    if (!std::filesystem::exists(notice, error))
        return false;
    std::filesystem::remove(notice, error);
    reportPath = (std::filesystem::path(folder) / kReportFileName).string();
    return true;
}

std::string CCrashReporter::NoticeText(const std::string& reportPath)
{
    return "Quarlo quit unexpectedly the last time it ran. A report of what happened was saved in " +
           reportPath + ". Nothing was sent anywhere.";
}
