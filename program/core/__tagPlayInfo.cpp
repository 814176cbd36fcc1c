/*
 * Tracks playback of one file in a bit set and passes commands on to the application's windows.
 * SetState keeps the bits consistent, and the Opened bit gates both GetPosition and Command.
 * Sending a command does not itself change the state bits here; that takes a SetState call.
 */
#include "core/__tagPlayInfo.h"

#include "core/AppWindows.h"

#include <algorithm>

namespace
{
constexpr std::uint8_t Bit(int n)
{
    return static_cast<std::uint8_t>(1u << n);
}
} // namespace

void __tagPlayInfo::SetState(int n)
{
    if (n < 0 || n > 7)
        return;
    if (n == Opened)
        State &= static_cast<std::uint8_t>(~(Bit(Running) | Bit(Paused) | Bit(Ended)));
    else if (n == Running)
        State &= static_cast<std::uint8_t>(~Bit(Paused));
    else if (n == Ended)
        State = 0;
    // Starting from idle (1), setting Opened gives 2, Running 6, Paused 14, Running again 6 and
    // Ended 128. Ended thus drops the Opened bit too, after which commands are ignored and the
    // position reads 0.
    State &= static_cast<std::uint8_t>(~Bit(Idle));
    State |= Bit(n);
}

bool __tagPlayInfo::HasState(int n) const
{
    return n >= 0 && n <= 7 && (State & Bit(n)) != 0;
}

bool __tagPlayInfo::IndexChanged()
{
    const bool changed = HasState(IndexChangedBit);
    State &= static_cast<std::uint8_t>(~Bit(IndexChangedBit));
    return changed;
}

void __tagPlayInfo::Reset()
{
    ResetFile();
    // Assigned directly rather than through SetIndex, so a reset does not count as an index
    // change; the next line also drops a pending one.
    Index = -1;
    State = Bit(Idle);
}

double __tagPlayInfo::GetPosition()
{
    if (!HasState(Opened))
        return 0;
    // Without windows the last position read is used, still capped by the duration below.
    if (Windows)
        Position = Windows->GetFilePlayPosition();
    return std::min(Position, Duration());
}

void __tagPlayInfo::SetIndex(std::int32_t i)
{
    if (i != Index)
        State |= Bit(IndexChangedBit);
    Index = i;
}

void __tagPlayInfo::Command(int command, double argument)
{
    if (!HasState(Opened) || !Windows)
        return;
    switch (command)
    {
    case CommandResume:
        Windows->ResumeFilePlayback(-1);
        break;
    case CommandPause:
        if (HasState(Running) && !HasState(Paused))
            Windows->PauseFilePlayback(false);
        break;
    case CommandSeek:
        if (argument <= Duration())
            Windows->SeekFilePlayback(argument);
        break;
    default:
        break;
    }
}
