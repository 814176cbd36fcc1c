#pragma once
// Turns a failing FFmpeg call into an exception that names the component, the step and FFmpeg's
// own text for the error code.

namespace broadcast
{
[[noreturn]] void ThrowFfmpegError(const char* component, const char* step, int error);
} // namespace broadcast
