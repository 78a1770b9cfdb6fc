// A tiny shared library for the loader's tests, with one entry point.
#include <cstdint>

extern "C" int32_t quarlo_test_plugin_answer()
{
    return 42;
}
