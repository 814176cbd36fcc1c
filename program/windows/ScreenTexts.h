/*
 * Holds a fixed table of key and text pairs covering start-up progress, tuner selection, playing,
 * recording and closing. The entries are plain string literals that live as long as the program,
 * so nobody frees them. Several texts carry markers that the code showing them has to fill in.
 */
#pragma once
// The screen window's translatable texts: key and English default, read through the window's
// translating component ("frmScreen"). A "\n" in a default is a line break, except in
// "cNoPreview", whose backslash and n are part of the text.

namespace screen_texts
{
// Both members point to literals; the table owns no memory and needs no set-up at run time.
struct TScreenText
{
    // Matched as spelled, so odd forms such as "pnlFirsStart" or "cProgramm" must stay: a key
    // changed only here no longer finds its translation.
    const char* Key;
    // %1 and %2 are places for values: "%1 of %2" with 2 and 5 reads "2 of 5". A translation has
    // to keep the same markers.
    const char* Default;
};

// No key occurs twice, and a new entry needs a key of its own. "%01" is a marker apart from "%1":
// "sInfoRecord" holds both, and a search for "%1" does not hit "%01" because of the 0 between.
// Long texts are split into adjacent literals that the compiler joins without a blank, so each
// piece brings its own space at the break.
inline constexpr TScreenText Texts[] = {
    {"sProgressMsg1", "Select tuner\n%1\nStart tuner. Please wait..."},
    {"sProgressMsg2", "Initialize programm components.\nPlease wait..."},
    {"sProgressMsg3", "Load programm settings.\nPlease wait..."},
    {"sProgressMsg4", "Load favorites channels.\nPlease wait..."},
    {"sProgressMsg5", "Start preview.\nPlease wait..."},
    {"sProgressMsg6", "Initial settings adjustment"},
    {"sDevPageNumber", "%1 of %2"},
    {"sDevPageCaption", "Please select tuner"},
    {"sDevPageBtn1", "<< Prev Page"},
    {"sDevPageBtn2", "Next Page >>"},
    {"sNoChannels", "<no channels>"},
    {"sSerfingMsg1", "Tune channel\nPlease, wait..."},
    {"cProgramm", "Programm"},
    {"sOnPlayStart", "Playing video file.%01Use the previous-file, next-file and recorded-files buttons to choose "
                     "another recording."},
    {"msgPlayError1", "Can not play file %1.\nPossible file is damage or not contain video data."},
    {"cBeta", "Beta"},
    {"sInfoRecord", "Recording has been started.%01You can record a video file no longer than %1 minutes."},
    {"sInfoSerfing", "Surfing mode.%01It shows your favorite channels one by one every 5 seconds."},
    {"sInfoTimeshift", "Timeshift has been started.%01You can pause the live picture for no longer than %1 minutes."},
    {"infOnClose", "Close Programm. Please wait..."},
    {"cTuneChannel", "Tune channel '%1'\nPlease wait..."},
    {"cNoPreview", "No video data.\\nPossible bad of the stream quality."},
    {"ppmTrayShow", "Show"},
    {"ppmTrayHide", "Hide"},
    {"ppiCompactEnabled", "Enable compact view"},
    {"cRestartApp", "Please restart program"},
    {"errStartApp1", "Some of the program modules\ncould not be found.\nPlease reinstall the program."},
    {"errStartApp2", "Internal Error.\nPriview not started.\nPlease restart the programm."},
    {"pnlFirsStart", "You should adjust device and tune channels first. Click 'Settings' button to execute to "
                     "required operations."},
    {"sNoTunersFound", "No TV Tuners are found.\nCheck TV Tuner card connection to\nthe system and click [Refresh]."},
    {"sOnTunerLost",
     "TV Tuners are lost.\nCheck selected TV Tuner card connection to\nthe system and click [Refresh]."},
    {"cRefresh", "Refresh"},
    {"msgCloseConfirmRecord", "Record was started. Continue close the program?"},
    {"msgCloseConfirmTimeshift", "Timeshift was started. Continue close the program?"},
    {"msgOperationFreeSpace", "Not enough free disk space. The operation will be aborted."},
    {"msgStartTunerError", "Unknown Error on start tuner"},
    {"cAnalogueTV", "Analogue TV"},
    {"cRefreshDevices", "Refresh list devices"},
    {"msgCompactStartup", "For select this option need setup current tuner as default for startup."},
};
} // namespace screen_texts
