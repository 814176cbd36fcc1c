#pragma once
// Starting SDL's audio, for the alert sounds of the screen and the media layer's sound output.
// SDL leaves the termination signals to the window system, and the ALSA library's own error lines
// (on a machine without a sound card it prints eight or nine of them at every attempt) stay off
// standard error: a missing device shows as the silent sink the callers fall back to.
//
// SDL keeps the count of its audio subsystem's users and its audio driver's state in plain data:
// a start, stop, device open or device close on one thread while another thread does one of them
// (the live picture's player starts and stops on the tuner control's thread, the file player on
// the user-interface thread, the alert sound on the window system's) corrupts them and crashes
// the process. Each of the four goes through here, one at a time in the whole process. What is
// done with an open device (queueing, pausing) needs no more than SDL's own lock of that device.

#include <cstdint>

struct SDL_AudioSpec;

namespace display
{
// SDL_InitSubSystem(SDL_INIT_AUDIO) on those terms; true when it started. Each success is paired
// with StopSdlAudio.
bool StartSdlAudio();
// SDL_QuitSubSystem(SDL_INIT_AUDIO).
void StopSdlAudio();
// SDL_OpenAudioDevice of the default device with no change of the format allowed (SDL converts);
// 0 when none opens. have may be null. The device starts paused.
std::uint32_t OpenSdlAudioDevice(const SDL_AudioSpec& want, SDL_AudioSpec* have);
// SDL_CloseAudioDevice; nothing for 0.
void CloseSdlAudioDevice(std::uint32_t device);
} // namespace display
