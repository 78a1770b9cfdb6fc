// The program's entry.
#include "quarlo_Resources.h"

#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    quarlo_RegisterResources();
    std::printf("Quarlo %s\n", QUARLO_VERSION);
    std::printf("Only the framework core is built so far; the program has no window yet.\n");
    return 0;
}
