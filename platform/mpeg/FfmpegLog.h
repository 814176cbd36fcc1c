#pragma once
// FFmpeg's own messages, through one filter installed when this library loads. Probing a stream
// that was joined in the middle (a recording or a time shift starts wherever the live stream is)
// makes FFmpeg's decoders try the pictures before the first sequence header, and each says
// "Invalid frame dimensions 0x0": expected, and not shown. Every other message goes where FFmpeg
// sends it by default, or to a watcher (tests). A program that installs an FFmpeg log callback of
// its own replaces the filter.

#include <functional>
#include <string>

namespace mpeg
{
// While one lives, FFmpeg's messages from the calling thread are dropped.
class QuietProbe
{
public:
    QuietProbe();
    ~QuietProbe();
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;
};

// Hands the messages that are not dropped (FFmpeg's level and the text as FFmpeg prints it, with
// the component's "[name @ address] " before a line, the line end included) to the watcher
// instead of FFmpeg's default output; an empty function restores that. The watcher may be called
// from any thread, one message at a time (the program's: into its log).
void SetFfmpegLogWatcher(std::function<void(int level, const std::string& text)> watcher);
} // namespace mpeg
