#pragma once
// Outside tools (ffprobe, ffmpeg) run with an argument vector, and the streams the tests feed.
#include <string>
#include <vector>

namespace media_test
{
struct ToolResult
{
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

ToolResult RunTool(const std::vector<std::string>& argv);
// ffprobe's duration of a file in seconds (format section); -1 when it cannot read the file.
double ProbeDuration(const std::string& path);
// The codec names of the file's streams, in order.
std::vector<std::string> ProbeCodecs(const std::string& path);
// ffprobe's container name ("mpeg", "mpegts").
std::string ProbeFormatName(const std::string& path);
// The bytes of the file's first video stream (its packets' sizes summed); -1 when ffprobe cannot
// read the file.
double ProbeVideoBytes(const std::string& path);
} // namespace media_test
