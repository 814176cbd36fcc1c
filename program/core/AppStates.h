#pragma once
// The application states: numbered states that every part of the program includes and excludes
// to report what it is doing, and the set of them that the data module keeps (26 bits in 4
// bytes, state n being bit n mod 8 of byte n div 8).

#include <array>
#include <cstdint>

enum TAppState : std::int8_t
{
    stNone = 0,
    stTunerStarting = 1,
    stTunerReady = 2,
    stTunerLost = 3,
    stVideoPresent = 4,
    stBusy = 5,
    stChannelChanged = 6,
    stRadioChannel = 7,
    stFullScreen = 8,
    stAlwaysOnTop = 9,
    stCompactView = 10,
    stSettingsOpen = 11,
    stFilesOpen = 12,
    stSchedulerOpen = 13,
    stChannelPropertiesOpen = 14,
    stRecording = 15,
    stPaused = 16,
    stPlaying = 17,
    stTimeshift = 18,
    stHasRecordedFile = 19,
    stSurfing = 20,
    stSurfingStarting = 21,
    stSurfingCellEnlarged = 22,
    stSnapshotTaking = 23,
    stChannelSelecting = 24,
    stLast = 25,
};

// A set of states. Numbers outside 0..25 are never members; including or excluding them changes
// nothing.
class TAppStates
{
public:
    static constexpr int Count = 26;

    static bool IsValid(int State) { return State >= 0 && State < Count; }

    bool Contains(int State) const;
    void Include(int State);
    void Exclude(int State);
    bool Empty() const;

    bool operator==(const TAppStates& Other) const = default;

    // The raw 4 bytes.
    const std::array<std::uint8_t, 4>& Bytes() const { return FBytes; }

private:
    std::array<std::uint8_t, 4> FBytes{};
};
