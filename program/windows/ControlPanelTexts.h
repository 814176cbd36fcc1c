/*
 * Holds a fixed table that pairs each lookup key with the text to show when no translation
 * replaces it.
 */
#pragma once
// The control panel's translatable texts: key and English default, read through the panel's
// translating component ("frmControl").

namespace control_texts
{
struct TControlText
{
    const char* Key;
    const char* Default;
};

// Keys are matched as spelled, "cStateSerfing" included, so a changed key loses its translations.
// %1 marks where a value is put in; "msgRecordNotStarted" has no marker and ends in "Error: ",
// ready for text after it.
inline constexpr TControlText Texts[] = {
    {"warnNoPlayFiles", "No recorded programs. Click [Record] to record selected channel."},
    {"msgRecordFreeSpace", "Not enough free disk space. Record can't be started."},
    {"cStateRecord", "Record"},
    {"cStateTimeshift", "Timeshift"},
    {"cStatePaused", "Pause"},
    {"cStatePlay", "Play"},
    {"cStateSerfing", "Serfing"},
    {"cQuality", "Quality"},
    {"cStrength", "Strength"},
    {"msgRecordNotStarted", "Record not started!\nError: "},
    {"msgTaskWithoutChannel",
     "The channel of these scheduler tasks is not among the favourite channels, so they cannot run now. They are kept "
     "as planned and run if their channel is a favourite again by their start:\n%1"},
    {"msgTaskUnreadable",
     "The start or the recording length of these scheduler tasks cannot be read from the settings file, so they "
     "will not run. Set them again in the scheduler's task list:\n%1"},
};
} // namespace control_texts
