#pragma once
// The program's folders and data-file paths: the settings, favourites and log files in the data
// folder, the folders for recordings, snapshots and the timeshift buffer, and the installation
// folder. Also names new recording and snapshot files, clears timeshift buffer files and turns
// byte counts and durations into the short texts the windows show.
//
// Used on the user-interface thread only: recording and snapshot names share LastFileNumber.

#include "core/_tagSpecialFolders.h"

#include <cstdint>

struct _tagPaths : _tagSpecialFolders
{
    // NextFileName kinds.
    static constexpr int RecordFileKind = 250;
    static constexpr int SnapshotFileKind = 1;
    // Numbers 00000 to 99999 exist for each kind of name.
    static constexpr int FileNumberLimit = 100000;

    _tagPaths();
    virtual ~_tagPaths() = default;

    // Every argument that is not empty replaces its folder, with a trailing '/' removed. Nothing
    // is tested or created.
    void SetFolders(const String& record, const String& snapshots, const String& timeshift);
    void SetSizeUnits(const String& bytes, const String& kbytes, const String& mbytes, const String& gbytes);
    void SetTimeUnits(const String& hour, const String& minutes, const String& seconds, const String& milliseconds);

    // A name for a new file that does not exist yet: kind 250 "Movie_NNNNN.mpg" in the record
    // folder searched from 0, kind 1 "Snapshot_NNNNN.bmp" in the snapshots folder searched from
    // LastFileNumber + 1. The folder is created when missing. Empty for another kind, for an
    // empty folder text, and when every number up to 99999 is taken.
    String NextFileName(int kind);
    // Deletes every file (not folder) of the folder matching the mask. A missing folder is
    // created instead and the result tells whether that worked. True only when every deletion
    // succeeded (also when nothing matched); false for an empty folder text.
    bool DeleteFiles(const String& folder, const String& mask);
    // Byte count in the largest fitting unit ("0.95" + MByteUnit for 1,000,001 in style 2).
    String SizeToText(std::int64_t bytes, std::int16_t style);
    // Style 1 "h HourUnit m MinuteUnit s SecondUnit"; style 2 below 360 seconds "mm:ss";
    // otherwise "hh:mm:ss".
    String TimeToText(std::int32_t seconds, std::int16_t style);
    // Free space of the folder's drive, with the recording time it holds at the bit rate.
    String GetFreeSpaceText(const String& folder, std::int32_t bitRate, bool withSize);

    String FavoritesPath;
    String SettingsPath;
    String RecordFolder;
    String SnapshotsFolder;
    String TimeshiftFolder;
    String AppPath;
    std::int32_t LastFileNumber = 0;
    String ByteUnit, KByteUnit, MByteUnit, GByteUnit;
    String HourUnit, MinuteUnit, SecondUnit, MSecondUnit;

protected:
    // Whether a file or folder of that name exists (tests replace it to fill a folder cheaply).
    virtual bool NameExists(const String& path);
    // Free bytes of the drive holding the folder (tests replace it with a fixed amount).
    virtual std::int64_t FreeBytes(const String& folder);
};
