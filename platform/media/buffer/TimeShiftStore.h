#pragma once
// The time-shift buffer on disk: records (serialised media objects with their time stamps) in
// segment files "TimeShift_NNNNNN.mem" of about half a second each. The oldest segments are
// removed, files and all, when the buffer holds more than its maximum time.

#include "win/WinTypes.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace media
{
class TimeShiftStore
{
public:
    struct Entry
    {
        std::uint64_t Sequence = 0;
        int Segment = 0;
        std::uint64_t Offset = 0;
        std::uint32_t Length = 0;
        double TimeStamp = 0.0;
        // ms on the stream's own clock; for a record that tells none, the record before's moved
        // on by the time between their arrivals (the time stamp itself for the first)
        double StreamTime = 0.0;
        bool Audio = false;
        bool EntryPoint = false; // a picture playing can start at
    };

    static constexpr double SegmentMs = 500.0;

    TimeShiftStore() = default;
    ~TimeShiftStore();
    TimeShiftStore(const TimeShiftStore&) = delete;
    TimeShiftStore& operator=(const TimeShiftStore&) = delete;

    // Removes every "*.mem" file of the folder (creating it when missing) and starts empty.
    bool Open(const std::string& folder, double maxTimeMs);
    // Closes and removes the segment files.
    void Close();
    void SetMaxTime(double maxTimeMs) { FMaxTimeMs = maxTimeMs; }

    // Appends a record (streamTime NaN when it tells none; entryPoint: playing can start at it);
    // false when it could not be written (the store then takes no more).
    bool Append(double timeStamp, double streamTime, bool audio, bool entryPoint,
                const std::vector<std::uint8_t>& record);
    bool Read(std::uint64_t sequence, std::vector<std::uint8_t>& record, Entry& entry) const;

    bool IsOpen() const { return FOpen; }
    bool Failed() const { return FFailed; }
    std::uint64_t FirstSequence() const { return FEntries.empty() ? FNextSequence : FEntries.front().Sequence; }
    std::uint64_t NextSequence() const { return FNextSequence; }
    // The first record at or after the time stamp; NextSequence() when there is none.
    std::uint64_t FindSequence(double timeStamp) const;
    const Entry* Find(std::uint64_t sequence) const;
    double BeginTimeStamp() const { return FEntries.empty() ? 0.0 : FEntries.front().TimeStamp; }
    double EndTimeStamp() const { return FEntries.empty() ? 0.0 : FEntries.back().TimeStamp; }
    std::uint64_t TotalBytes() const { return FTotalBytes; }
    std::vector<std::string> SegmentPaths() const;

private:
    struct Segment
    {
        int Number = 0;
        std::string Path;
        int Fd = -1;
        std::uint64_t Bytes = 0;
        double FirstTimeStamp = 0.0;
    };

    bool StartSegment(double timeStamp);
    void RemoveOldest();
    const Segment* FindSegment(int number) const;

    std::string FFolder;
    double FMaxTimeMs = 0.0;
    bool FOpen = false;
    bool FFailed = false;
    std::deque<Segment> FSegments;
    std::deque<Entry> FEntries;
    std::uint64_t FNextSequence = 0;
    std::uint64_t FTotalBytes = 0;
    int FNextSegment = 0;
};
} // namespace media
