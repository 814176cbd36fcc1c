// Fontconfig keeps its configuration and font caches for the life of the process and never frees
// them; the leak checker is told so, and only so.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
