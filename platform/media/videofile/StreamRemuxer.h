#pragma once
// Writes a program or transport stream into an MPEG file without decoding it: the bytes go
// through a queue to a thread that reads them with libavformat and writes the video and audio
// packets into an MPEG-2 program stream (or a transport stream when the file is a ".ts").
// Times start at 0; a pause leaves no gap; video starts at a key frame. A transport stream that
// brings only scrambled packets (a service without its key) fails the file with EACCES: nothing
// in it can be written as video or sound.

#include "media/videofile/AvOutputFile.h"
#include "media/videofile/TamrinWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace media
{
class StreamRemuxer : public TamrinWriter
{
public:
    StreamRemuxer(std::string path, bool transportInput);
    ~StreamRemuxer() override;

    // Creates the file and starts the thread; false with errno set when the file cannot be made.
    bool Start();

    bool Write(IUnknown* mediaObject) override;
    void MarkDiscontinuity() override;
    void Close() override;
    int Error() const override;
    std::uint64_t FileSize() const override { return FFile.BytesWritten(); }

    // Bytes queued at most; more is dropped (the writer thread has fallen far behind).
    static constexpr std::size_t QueueLimit = 64u << 20;
    // Scrambled transport packets taken before the file fails when no clear stream came.
    static constexpr std::size_t ScrambledLimit = 2000;

private:
    int ReadInput(std::uint8_t* buffer, int size);
    // Counts the scrambled and clear packets of a transport-stream chunk (FLock held); true when
    // the input is plainly scrambled as a whole.
    bool OnlyScrambled(const std::uint8_t* data, std::size_t size);
    void Run();
    // Whether the file was closed and everything given before has been read.
    bool InputEnded() const;

    std::string FPath;
    bool FTransportInput;
    std::string FMuxer;
    AvOutputFile FFile;
    // guarded by FLock: FChunks, FQueued, FChunkOffset, FEnd, FGap, FError, FScrambledPackets, FClearSeen
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<std::vector<std::uint8_t>> FChunks;
    std::size_t FQueued = 0;
    std::size_t FChunkOffset = 0;
    bool FEnd = false;
    bool FGap = false;
    int FError = 0;
    std::size_t FScrambledPackets = 0;
    bool FClearSeen = false; // a clear packet starting a PES packet came
    std::thread FThread;
};
} // namespace media
