/*
 * Routes FFmpeg's messages through Filter, which drops them by thread-local depth or by level,
 * then passes the rest to the watcher or to FFmpeg's default output.
 */
#include "mpeg/FfmpegLog.h"

#include <cstdarg>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace mpeg
{
namespace
{
// A count rather than a flag, so that probes can nest on one thread.
thread_local int QuietDepth = 0;

struct WatcherSlot
{
    std::mutex Lock;
    std::function<void(int, const std::string&)> Watcher; // guarded by Lock
};

WatcherSlot& Slot()
{
    static WatcherSlot slot;
    return slot;
}

void Filter(void* context, int level, const char* format, va_list arguments)
{
    if (QuietDepth > 0 || level > av_log_get_level())
        return;
    WatcherSlot& slot = Slot();
    // Held through the watcher call, which keeps messages one at a time; a watcher must therefore
    // neither log through FFmpeg nor set another watcher.
    std::lock_guard guard(slot.Lock);
    if (!slot.Watcher)
    {
        av_log_default_callback(context, level, format, arguments);
        return;
    }
    // As FFmpeg would print it: "[vob @ 0x...] " before a line from a component.
    thread_local int printPrefix = 1;
    char text[1024];
    // Longer messages are cut to fit text, terminator included.
    av_log_format_line2(context, level, format, arguments, text, sizeof text, &printPrefix);
    slot.Watcher(level, text);
}

const bool FilterInstalled = [] {
    av_log_set_callback(&Filter);
    return true;
}();
} // namespace

QuietProbe::QuietProbe()
{
    (void)FilterInstalled;
    ++QuietDepth;
}

QuietProbe::~QuietProbe()
{
    --QuietDepth;
}

void SetFfmpegLogWatcher(std::function<void(int level, const std::string& text)> watcher)
{
    (void)FilterInstalled;
    WatcherSlot& slot = Slot();
    std::lock_guard guard(slot.Lock);
    slot.Watcher = std::move(watcher);
}
} // namespace mpeg
