/*
 * Lets av_strerror fill a local buffer, which gets a generic text even for unknown codes, and
 * throws std::runtime_error built from it.
 */
#include "broadcast/FfmpegError.h"

#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace broadcast
{
void ThrowFfmpegError(const char* component, const char* step, int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    throw std::runtime_error(std::string(component) + ": " + step + ": " + text);
}
} // namespace broadcast
