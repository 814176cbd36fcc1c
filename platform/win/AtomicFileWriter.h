#pragma once
// Replacing a whole file so that readers and crashes see either the old or the new content: the
// data goes to a hidden temporary file in the same folder (".<name>.tmp-XXXXXX"), is flushed to
// disk and then renamed over the target. The registry hives and the class library's file saves
// both write this way.
//
// A file that is a symbolic link is saved through the link: the file replaced is the one the link
// points to (through every link on the way, ReplacedFile), with the temporary file beside it, so
// the link stays and its target gets the new content (a profile kept in a synced folder, say).
//
// A writer holds an exclusive lock (flock) on its temporary file from its creation until the
// rename: a process killed in between leaves the file behind, unlocked, and
// RemoveStaleTemporaries removes such files at the next start.

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace Files
{
class AtomicFileWriter
{
public:
    // Which step of a failed Write went wrong.
    enum class Step
    {
        None,
        CreateTemporary, // the temporary file could not be created; nothing was written
        Write,           // writing, flushing or renaming failed; the temporary file is gone
    };

    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Permission bits a file gets when there is none to replace (a replaced file keeps its own).
    // The default is 0666 less the process's file-creation mask.
    void SetNewFileMode(mode_t mode);

    // Replaces the file with `data`. Returns 0, or the errno of the step that failed (see
    // FailedStep); the target is then left as it was. The folder must exist.
    int Write(std::string_view data);
    Step FailedStep() const { return FFailedStep; }

    // After a successful Write: the status of the new file, and the new file itself, still open
    // for reading and writing. TakeFile hands the descriptor to the caller; otherwise it is closed
    // with the writer.
    const struct stat& Written() const { return FWritten; }
    int TakeFile();

private:
    int Fail(Step step, int err);

    std::string FPath;
    mode_t FNewFileMode;
    int FFile = -1;
    struct stat FWritten
    {};
    Step FFailedStep = Step::None;
};

// The file a save of `path` replaces: `path` itself, or, when it is a symbolic link, the file the
// link points to, followed through every link (a relative target counts from the link's folder).
// That file need not exist yet. Returns 0, or ELOOP for links that go round or run too deep.
int ReplacedFile(const std::string& path, std::string& replaced);

// How old a temporary file must be before RemoveStaleTemporaries takes it for a leftover, seconds.
inline constexpr int StaleTemporaryAge = 60;

// Removes the temporary files that killed writers of `path` left beside it, and beside the file it
// links to when it is a symbolic link: regular files named ".<name>.tmp-" and six letters or
// digits, at least StaleTemporaryAge old and locked by no writer. A write going on in another process holds its lock and is left alone; the age covers
// the moment between a temporary file's creation and its lock. Failures are ignored.
void RemoveStaleTemporaries(const std::string& path);
} // namespace Files
