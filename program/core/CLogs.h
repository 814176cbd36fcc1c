#pragma once
// The application log "app.log": one time-stamped line per write. The file is opened and closed
// for every write, so it is complete on disk after each line; switching the log on starts a new
// empty file. Writes from several threads are serialised, and no file handle is ever shared
// between two threads.

#include <mutex>
#include <string>
#include <thread>

class CLogs
{
public:
    CLogs() = default;
    ~CLogs() = default;
    CLogs(const CLogs&) = delete;
    CLogs& operator=(const CLogs&) = delete;

    // Remembers the full path of the log; when the log is on, starts the file anew.
    void SetFileName(const std::string& FileName);
    std::string FileName() const;
    // Stores the flag; switching on (even when already on) starts the file anew. A file that
    // cannot be created switches the log off.
    void SetEnabled(bool Enabled);
    bool Enabled() const;

    // Written between the time stamp and the text of every line when not empty.
    void SetTag(const std::string& Tag);
    std::string Tag() const;

    // Appends one piece: the time of day in the user's long time format, a blank, the tag and a
    // blank when there is one, and the text; with EndOfLine a line end follows. When the previous
    // write of the same thread left its line open, a piece with EndOfLine is the text alone and
    // ends that line; a write of another thread ends the open line first.
    // True when all bytes were written; false while off or when the file cannot be opened.
    bool Write(const std::string& Text, bool EndOfLine);
    bool WriteLine(const std::string& Text) { return Write(Text, true); }

    // Writes "<title> ver. a.b.c.d" with the file's version, or "<title> - read file version
    // error" when it has none.
    void LogFileVersion(const std::string& FilePath, const std::string& Title);

private:
    void ResetFile(); // with FLock held

    mutable std::mutex FLock; // guarded by FLock: every field below
    std::string FTag;
    bool FEnabled = false;
    bool FLineEnded = true;
    std::string FFileName;
    std::thread::id FOpenLineThread; // the thread of the last write
};
