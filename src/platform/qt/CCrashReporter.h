// CCrashReporter: the plain-text report a fatal fault leaves behind, and the note at the next
// start that one was written.
#pragma once

#include <string>

// When the program dies of a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) or an
// exception that nothing caught (std::terminate), one report is appended to
// "crash-reports.txt" in the report folder: a separator line, the time (UTC), the program's
// version and process id, the signal with its code and address or the exception's type and
// message, and the call stack as the C library's backtrace gives it, one frame a line. Then
// the signal's default action follows (the program ends as it would have, with its core
// dump if the system keeps one). Nothing is shown at that moment and nothing is sent
// anywhere; the next start finds the notice that a report was written and tells the user
// once where it is.
//
// The handler writes with async-signal-safe calls only, into buffers prepared at Install,
// on an alternate signal stack (so a stack overflow is reported too). A report that cannot
// be written (no folder, a full disk) is skipped; the program still ends as the signal
// says. A second fault while a report is being written is not reported.
//
// Install once at start, on the main thread, before other threads run. Not a service: the
// reporter holds process-wide state, as signal dispositions are.
class CCrashReporter {
public:
    // Reports kept in the file: Install trims it to the newest kMaxReports - 1, so that the
    // file never holds more than kMaxReports.
    static constexpr int kMaxReports = 5;
    static constexpr const char* kReportFileName = "crash-reports.txt";
    // The file whose presence says a report was written since the user was last told.
    static constexpr const char* kNoticeFileName = "new-crash-report";
    // The line that opens every report.
    static constexpr const char* kSeparator = "//=====================================================";

    // $XDG_STATE_HOME/quarlo, else ~/.local/state/quarlo; empty when neither can be found.
    static std::string DefaultFolder();

    // Creates the folder (0700, with missing parents) when it is absent, trims the report file
    // (written anew readable by the user alone), and installs the handlers. A folder that
    // cannot be made or written, or that is not the user's own, leaves the handlers
    // installed with no file to write: faults then end the program unreported. A folder of
    // the user's that others may enter is made 0700 first. version is
    // copied (at most 63 bytes). Installing again replaces the folder and version.
    static void Install(const std::string& folder, const std::string& version);
    // Puts back the handlers that were there before Install.
    static void Uninstall();

    // When a report was written since the last call (the notice file is there), removes the
    // notice, sets reportPath to the report file and answers true; false otherwise. Main
    // thread.
    static bool TakeNewReportNotice(const std::string& folder, std::string& reportPath);
    // The note the next start shows: that the program quit unexpectedly and where the report
    // is.
    static std::string NoticeText(const std::string& reportPath);

    // Cuts the text of a report file to its newest keep reports (text before the first
    // report is dropped). Exposed for its tests.
    static std::string KeepNewestReports(const std::string& text, int keep);
};
