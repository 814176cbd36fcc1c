// Fontconfig keeps its configuration and font caches for the life of the process and never frees
// them, and SDL keeps a thread's error text the same way: the leak checker is told of both, and only
// of them, as the test programs tell it (tests/support/TestMain.cpp).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libSDL2-2.0.so\n";
}
