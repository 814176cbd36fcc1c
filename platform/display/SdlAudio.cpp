#include "display/SdlAudio.h"

#include <SDL.h>

#include <dlfcn.h>
#include <mutex>

namespace display
{
namespace
{
// The ALSA library's error handler type (alsa/error.h), declared here: the library is not linked,
// SDL opens it at run time.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Loads the ALSA library SDL will use (the same one: a library is loaded once per process) and
// gives it a handler that prints nothing. The library stays loaded for the life of the process.
void QuietAlsa()
{
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&QuietAlsaError);
}

// Serialises SDL's audio subsystem starts and stops and its device opens and closes.
std::mutex& AudioLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

bool StartSdlAudio()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        QuietAlsa();
    });
    std::lock_guard guard(AudioLock());
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void StopSdlAudio()
{
    std::lock_guard guard(AudioLock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t OpenSdlAudioDevice(const SDL_AudioSpec& want, SDL_AudioSpec* have)
{
    std::lock_guard guard(AudioLock());
    return SDL_OpenAudioDevice(nullptr, 0, &want, have, 0);
}

void CloseSdlAudioDevice(std::uint32_t device)
{
    if (device == 0)
        return;
    std::lock_guard guard(AudioLock());
    SDL_CloseAudioDevice(device);
}
} // namespace display
