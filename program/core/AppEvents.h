#pragma once
// Event codes of the program's event bus and the kinds that travel as the first argument of the
// file-player, timeshift, record and channel-change events.

#include <cstdint>

// Event codes. Codes without a subscriber slot (1026-1029, 1031, 1037, 1041, 1043, 1046) and any
// number outside 1025-1049 reach nobody.
enum TAppEvent : std::int32_t
{
    evFilePlayer = 1025,        // a: TAppEventKind ekPlayStarted..ekPlayNextFile
    evFormatReady = 1030,       // posted when the live stream's format was read
    evSurfingSnapshot = 1032,   // a: mosaic cell id, b: picture or 0
    evTaskDue = 1033,           // posted: a: task action (1 record, 2 view), b: channel id
    evTunerStarted = 1034,      // a tuner started and its preview runs
    evSnapshotSaved = 1035,     // a: snapshot id, b: picture or 0
    evChannelChange = 1036,     // a: ekChannelChanging or ekChannelChanged, b: the channel record
    evTunerStopped = 1038,      // the current tuner was stopped or removed
    evTunerRestarted = 1039,    // a tuner started again after it had been lost
    evTimeshift = 1040,         // a: ekTimeshiftStarted..ekTimeshiftStopped, b: 1 live / 0 paused on start
    evRecord = 1042,            // a: ekRecordStarted..ekRecordStopped, b: length limit or pause tick
    evDeviceListChanged = 1044, // the tuner list changed
    evPreviewState = 1045,      // posted: b: 1 picture present, 0 picture lost
    evOperationStopped = 1047,  // a: 1040 or 1042, b: (stop kind << 16) | reason
    evSurfingStarted = 1048,
    evSurfingStopped = 1049,
};

// One numbering for the first argument of evFilePlayer, evTimeshift, evRecord and evChannelChange.
enum TAppEventKind : std::int32_t
{
    ekPlayStarted = 1,
    ekPlayPaused = 2,
    ekPlayResumed = 3,
    ekPlayStopped = 4,
    ekPlayNextFile = 5,
    ekTimeshiftStarted = 6,
    ekTimeshiftPaused = 7,
    ekTimeshiftResumed = 8,
    ekTimeshiftStopped = 9,
    ekRecordStarted = 10,
    ekRecordPaused = 11,
    ekRecordResumed = 12,
    ekRecordStopped = 13,
    ekChannelChanging = 14,
    ekChannelChanged = 15,
};

// Reasons in the low 16 bits of evOperationStopped's second argument.
enum TAppStopReason : std::int32_t
{
    nrLowDiskSpace = 1, // the target drive had less than 100,000,000 bytes free
};
