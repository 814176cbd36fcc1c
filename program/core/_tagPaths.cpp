/*
 * Derives the default folders in the constructor, lets SetFolders replace three of them, and hands
 * out file names and display texts. The base constructor runs first and fills Documents and
 * DataFolder, which the paths here are built from. NextFileName and DeleteFiles work on the disk.
 * GetFreeSpaceText chains the text methods: FreeBytes gives the amount, and SizeToText and
 * TimeToText turn it into words with the units stored by SetSizeUnits and SetTimeUnits, so those
 * setters have to run first.
 */
#include "core/_tagPaths.h"

#include "core/AppConstants.h"
#include "core/QELRegistry.h"
#include "utils/QELUTILSDisks.h"
#include "utils/QELUTILSFiles.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsFormat.h"
#include "vcl/SysUtilsStrings.h"
#include "win/FileFind.h"
#include "win/LastError.h"

#include <limits>

namespace
{
// Five digits with leading zeros.
String FileNumberText(int number)
{
    return Format("%.5d", number);
}
} // namespace

_tagPaths::_tagPaths()
{
    FavoritesPath = ExpandFileName(DataFolder + "/" + "favorites.xml");
    SettingsPath = ExpandFileName(DataFolder + "/" + "settings.xml");
    const String documentsFolder = ExcludeTrailingPathDelimiter(Documents) + AppConstants::ProgramSubFolder;
    RecordFolder = ExpandFileName(documentsFolder);
    SnapshotsFolder = ExpandFileName(documentsFolder + "/Snapshots");
    TimeshiftFolder = ExpandFileName(documentsFolder + "/Timeshift");
    AppPath = QELRegistry(HKEY_LOCAL_MACHINE, AppConstants::ProgramKey).ReadString("AppPath", "");
}

void _tagPaths::SetFolders(const String& record, const String& snapshots, const String& timeshift)
{
    if (!record.empty())
        RecordFolder = ExcludeTrailingPathDelimiter(record);
    if (!snapshots.empty())
        SnapshotsFolder = ExcludeTrailingPathDelimiter(snapshots);
    if (!timeshift.empty())
        TimeshiftFolder = ExcludeTrailingPathDelimiter(timeshift);
}

void _tagPaths::SetSizeUnits(const String& bytes, const String& kbytes, const String& mbytes, const String& gbytes)
{
    ByteUnit = bytes;
    KByteUnit = kbytes;
    MByteUnit = mbytes;
    GByteUnit = gbytes;
}

void _tagPaths::SetTimeUnits(const String& hour, const String& minutes, const String& seconds,
                             const String& milliseconds)
{
    HourUnit = hour;
    MinuteUnit = minutes;
    SecondUnit = seconds;
    MSecondUnit = milliseconds;
}

bool _tagPaths::NameExists(const String& path)
{
    return QELUTILS::FileExists(path) != 0;
}

std::int64_t _tagPaths::FreeBytes(const String& folder)
{
    return QELUTILS::DiskFree(UpperCase(QELUTILS::DrivePart(folder)));
}

String _tagPaths::NextFileName(int kind)
{
    String folder;
    String prefix;
    String extension;
    int number = 0;
    if (kind == RecordFileKind)
    {
        folder = RecordFolder;
        prefix = "Movie_";
        extension = ".mpg";
        number = 0;
    }
    else if (kind == SnapshotFileKind)
    {
        folder = SnapshotsFolder;
        prefix = "Snapshot_";
        extension = ".bmp";
        // Goes on after the number last handed out, so a run of snapshots does not test the older
        // names again. A fresh object starts at 1; after a recording got Movie_00003 the next
        // snapshot starts at 4, because both kinds write LastFileNumber.
        number = LastFileNumber + 1;
    }
    else
        return String();
    if (folder.empty())
        return String();

    // A folder that cannot be created still gives its first free name; the write fails later
    // and is reported by the writer.
    if (!DirectoryExists(folder))
        ForceDirectories(folder);

    const String base = IncludeTrailingPathDelimiter(folder);
    String name;
    bool found = false;
    for (; number < FileNumberLimit; ++number)
    {
        name = base + prefix + FileNumberText(number) + extension;
        if (!NameExists(name))
        {
            found = true;
            break;
        }
    }
    LastFileNumber = number;
    // Every number taken: handing out the last name would let a new file overwrite it.
    return found ? name : String();
}

bool _tagPaths::DeleteFiles(const String& folder, const String& mask)
{
    // An empty text would name the current folder.
    if (folder.empty())
        return false;
    if (!DirectoryExists(folder))
        return ForceDirectories(folder);

    const String base = IncludeTrailingPathDelimiter(folder);
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile((base + mask).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
    {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
    }
    bool result = true;
    do
    {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        {
            // A file that cannot be deleted does not end the pass: the others are still tried.
            if (!DeleteFile(base + data.cFileName))
                result = false;
        }
    } while (FindNextFile(find, &data));
    // FindNextFile returns false at the normal end and on a real error alike; only the error code
    // tells them apart. It is read before FindClose, which may change it.
    if (GetLastError() != ERROR_NO_MORE_FILES)
        result = false;
    FindClose(find);
    return result;
}

String _tagPaths::SizeToText(std::int64_t bytes, std::int16_t style)
{
    const double value = static_cast<double>(bytes);
    // The limits are decimal but the divisors are powers of two, so 1,000,000 bytes still fall to
    // the KByteUnit branch and show 976.56 in style 2. Above the first limit style has no effect:
    // 2,000,000,000 gives 1.86.
    if (bytes > 1000000000)
        return FormatFloat("0.0#", value / (1 << 30)) + GByteUnit;
    const String pattern = style == 2 ? "0.##" : "0.0";
    if (bytes > 1000000)
        return FormatFloat(pattern, value / (1 << 20)) + MByteUnit;
    if (bytes > 1000)
        return FormatFloat(pattern, value / (1 << 10)) + KByteUnit;
    if (bytes == 0)
        return "0 MB";
    return IntToStr(bytes) + ByteUnit;
}

String _tagPaths::TimeToText(std::int32_t seconds, std::int16_t style)
{
    // Whole days are counted as hours, so the figure can pass 23: 90061 seconds give 1 * 24 + 3661
    // / 3600 = 25 hours, 1 minute and 1 second.
    const int hours = seconds / 86400 * 24 + (seconds % 86400) / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    if (style == 1)
        return Format("%d %s %d %s %d %s", hours, HourUnit, minutes, MinuteUnit, secs, SecondUnit);
    // 359 seconds give "05:59", while 360 already take the long form "00:06:00".
    if (style == 2 && seconds < 360)
        return Format("%02d:%02d", minutes, secs);
    return Format("%02d:%02d:%02d", hours, minutes, secs);
}

String _tagPaths::GetFreeSpaceText(const String& folder, std::int32_t bitRate, bool withSize)
{
    if (folder.empty())
        return String();
    const std::int64_t free = FreeBytes(folder);
    const String size = SizeToText(free, 2);
    // Without a usable rate only the size is given; the test also keeps 0 out of the division
    // below.
    if (bitRate < 1)
        return size;
    // Large drives at low bit rates hold more seconds than 32 bits take: keep the largest.
    const std::int64_t wide = free * 8 / bitRate;
    // 1,000,000,000 free bytes at 8,000,000 bits per second give 1000 seconds, "00:16:40" in style
    // 3. A negative amount counts as 0.
    const std::int32_t seconds = wide > std::numeric_limits<std::int32_t>::max()
                                     ? std::numeric_limits<std::int32_t>::max()
                                     : static_cast<std::int32_t>(wide < 0 ? 0 : wide);
    if (withSize)
        return size + " (~" + TimeToText(seconds, 1) + ")";
    return TimeToText(seconds, 3);
}
