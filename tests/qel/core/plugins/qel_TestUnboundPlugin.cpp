// A shared library with a reference nothing in the process satisfies: loading it must
// fail rather than leave the reference to end the program at its first call.
#include <cstdint>

extern "C" int32_t quarlo_symbol_that_nothing_defines();

extern "C" int32_t quarlo_test_plugin_unbound()
{
    return quarlo_symbol_that_nothing_defines();
}
