#pragma once
// The play state of the recorded file being played: the file record plus a state bit set, the
// last position read and the file's index in the screen window's list. Its position and commands
// reach the screen window's file player through the windows the data module was given.

#include "core/__tagFileInfo.h"

#include <cstdint>

class TAppWindows;

struct __tagPlayInfo : __tagFileInfo
{
    // The state bits.
    static constexpr int Idle = 0;
    static constexpr int Opened = 1;
    static constexpr int Running = 2;
    static constexpr int Paused = 3;
    static constexpr int IndexChangedBit = 6;
    static constexpr int Ended = 7;

    // The commands of Command.
    static constexpr int CommandResume = 2;
    static constexpr int CommandPause = 3;
    static constexpr int CommandSeek = 4;

    // Sets bit n (0..7) and clears bit 0; 1 first clears running, paused and ended, 2 clears
    // paused, 7 clears every bit. Other values do nothing.
    void SetState(int n);
    // Bit n; false outside 0..7.
    bool HasState(int n) const;
    // True once after the index changed: reads and clears bit 6.
    bool IndexChanged();
    // Empty file record, no index, state {0} (idle).
    void Reset();
    // The screen window's player position, at most the duration, kept in Position; 0 unless a
    // file is open.
    double GetPosition();
    std::int32_t GetIndex() const { return Index; }
    // Sets bit 6 when the index differs from the one held.
    void SetIndex(std::int32_t i);
    // While a file is open: 2 resume at the current position, 3 pause (only while running and not
    // paused), 4 seek to the argument in ms (only when not beyond the duration).
    virtual void Command(int command, double argument);

    // Bit 0 idle, 1 a file is open, 2 running, 3 paused, 6 the index changed, 7 played to its end.
    std::uint8_t State = 1;
    double Position = 0;
    std::int32_t Index = -1;
    // The windows the commands go to; null (no windows) makes them do nothing.
    TAppWindows* Windows = nullptr;
};
