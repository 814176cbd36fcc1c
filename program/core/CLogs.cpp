/*
 * Appends time-stamped pieces to a log file that is opened unshared and closed again for each
 * write. Switching the log on, or renaming it while on, runs ResetFile, which makes the empty file
 * that Write later expects to find. One mutex guards the settings and the state that links one
 * write to the next: whether the last line was left open, and by which thread.
 */
#include "core/CLogs.h"

#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/SysUtilsFiles.h"
#include "win/FileIo.h"
#include "win/Files.h"
#include "win/VersionInfo.h"

#include <vector>

namespace
{
// Closes a file handle when it goes out of scope.
class TFileHandle
{
public:
    explicit TFileHandle(HANDLE Handle) : FHandle(Handle) {}
    ~TFileHandle()
    {
        if (Valid())
            CloseHandle(FHandle);
    }
    // A copy would close the same handle a second time.
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    // CreateFile reports failure as INVALID_HANDLE_VALUE rather than null; both count as no handle
    // here, so neither reaches CloseHandle.
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};
} // namespace

void CLogs::SetFileName(const std::string& FileName)
{
    std::lock_guard<std::mutex> Guard(FLock);
    FFileName = FileName;
    if (FEnabled)
        ResetFile();
}

std::string CLogs::FileName() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FFileName;
}

void CLogs::SetEnabled(bool Enabled)
{
    std::lock_guard<std::mutex> Guard(FLock);
    FEnabled = Enabled;
    if (FEnabled)
        ResetFile();
}

bool CLogs::Enabled() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FEnabled;
}

void CLogs::SetTag(const std::string& Tag)
{
    std::lock_guard<std::mutex> Guard(FLock);
    FTag = Tag;
}

std::string CLogs::Tag() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FTag;
}

// The caller already holds FLock, which is not recursive, so this must not call the public methods
// and writes FEnabled directly. With an empty name the log stays on but has no file, and writes
// return false.
void CLogs::ResetFile()
{
    if (FFileName.empty())
        return;
    // Every run with the log on starts a new file.
    if (FileExists(FFileName))
        DeleteFile(FFileName.c_str());
    // CREATE_ALWAYS makes a file but not its folder. A bare file name has an empty folder part and
    // skips this step.
    const std::string Folder = ExtractFileDir(FFileName);
    if (!Folder.empty() && !DirectoryExists(Folder))
        ForceDirectories(Folder);
    TFileHandle File(CreateFile(FFileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!File.Valid())
        FEnabled = false;
    // The new file holds no open line; a flag left from the old file would make the next piece
    // continue a line that is gone.
    FLineEnded = true;
}

bool CLogs::Write(const std::string& Text, bool EndOfLine)
{
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FEnabled)
        return false;
    // A missing file is not created again here: only switching the log on starts a file.
    TFileHandle File(CreateFile(FFileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!File.Valid())
        return false;
    // An existing file opens with its position at the start, so without this step a write would go
    // over the earlier lines.
    if (SetFilePointer(File.Get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
        return false;

    // A line left open belongs to the thread that opened it: a write from another thread ends it
    // first and starts its own line, so two threads never share one line.
    const std::thread::id Self = std::this_thread::get_id();
    std::string LineBreak;
    bool LineEnded = FLineEnded;
    if (!LineEnded && FOpenLineThread != Self)
    {
        LineBreak = "\r\n";
        LineEnded = true;
    }

    std::string Piece = TimeToStr(Now()) + " ";
    if (!FTag.empty())
        Piece += FTag + " ";
    Piece += Text;
    // Write("Load", false) followed by Write(" ok", true) on one thread gives a single stamped
    // line "Load ok": the second piece drops its own stamp and tag.
    if (EndOfLine)
        Piece = LineEnded ? Piece + "\r\n" : Text + "\r\n";
    Piece = LineBreak + Piece;
    FLineEnded = EndOfLine;
    FOpenLineThread = Self;

    DWORD Written = 0;
    const BOOL Ok = WriteFile(File.Get(), Piece.data(), static_cast<DWORD>(Piece.size()), &Written, nullptr);
    return Ok && Written == Piece.size();
}

void CLogs::LogFileVersion(const std::string& FilePath, const std::string& Title)
{
    std::string Line = Title + " - read file version error";
    DWORD Dummy = 0;
    const DWORD Size = GetFileVersionInfoSize(FilePath.c_str(), &Dummy);
    if (Size > 0)
    {
        std::vector<unsigned char> Block(Size);
        VS_FIXEDFILEINFO* Info = nullptr;
        UINT InfoLength = 0;
        // Info points into Block, so the numbers are read while Block is still alive.
        if (GetFileVersionInfo(FilePath.c_str(), 0, Size, Block.data()) &&
            VerQueryValue(Block.data(), "\\", reinterpret_cast<LPVOID*>(&Info), &InfoLength) && Info &&
            InfoLength >= sizeof(VS_FIXEDFILEINFO))
        {
            // Each 32-bit half packs two 16-bit numbers: 0x00020005 gives "2.5".
            Line = Title + " ver. " + std::to_string(Info->dwFileVersionMS >> 16) + "." +
                   std::to_string(Info->dwFileVersionMS & 0xFFFF) + "." + std::to_string(Info->dwFileVersionLS >> 16) +
                   "." + std::to_string(Info->dwFileVersionLS & 0xFFFF);
        }
    }
    WriteLine(Line);
}
