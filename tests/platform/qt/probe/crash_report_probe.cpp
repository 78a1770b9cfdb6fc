// A program for the crash report's tests: installs the reporter as the program's start does,
// then fails the way its second argument says ("fault", "throw", "terminate"), in a
// function of a name the report's call stack should show.
#include "CCrashReporter.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

// Kept out of line and exported, so that the call stack names it; unchecked by the
// sanitizers, so that the fault is the processor's.
extern "C" __attribute__((noinline, no_sanitize("undefined", "address"))) void
QuarloProbeFaultingFunction(const char* how)
{
    if (std::strcmp(how, "throw") == 0)
        throw std::runtime_error("the probe's failure");
    if (std::strcmp(how, "terminate") == 0)
        std::terminate();
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: crash_report_probe FOLDER fault|throw|terminate\n");
        return 2;
    }
    CCrashReporter::Install(argv[1], "probe");
    QuarloProbeFaultingFunction(argv[2]);
    return 0;
}
