#pragma once
// Starting SDL's audio, for the alert sounds of the screen and the media layer's sound output.
// SDL leaves the termination signals to the window system, and the ALSA library's own error lines
// (on a machine without a sound card it prints eight or nine of them at every attempt) stay off
// standard error: a missing device shows as the silent sink the callers fall back to.

namespace display
{
// SDL_InitSubSystem(SDL_INIT_AUDIO) on those terms; true when it started (each success is paired
// with SDL_QuitSubSystem(SDL_INIT_AUDIO)).
bool StartSdlAudio();
} // namespace display
