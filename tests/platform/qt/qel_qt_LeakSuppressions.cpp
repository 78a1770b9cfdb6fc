// The Qt application of the drawing tests lives until the process ends, and with it the
// fontconfig configuration it loaded; the leak checker would report that as lost.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
