/*
 * Keeps a sliding window of records in numbered segment files, with an index in memory that tells
 * where each record lies. Open must succeed before Append takes anything; Append writes to the
 * newest segment, adds the index entry and then removes segments that have left the window.
 * Readers go by sequence number, which FindSequence gets from a time stamp and Read turns into
 * bytes. The class has no lock of its own, so calls from several threads must be serialised
 * outside.
 */
#include "media/buffer/TimeShiftStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace media
{
// The recording does not outlive the object: its files are deleted too.
TimeShiftStore::~TimeShiftStore()
{
    Close();
}

bool TimeShiftStore::Open(const std::string& folder, double maxTimeMs)
{
    Close();
    std::error_code error;
    fs::create_directories(folder, error);
    // The folder itself is tested, because create_directories also returns false when the folder
    // already exists.
    if (!fs::is_directory(folder, error))
        return false;
    // Files of an earlier run (of this or any other buffer in the folder) go first.
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.is_regular_file(error) && item.path().extension() == ".mem")
            fs::remove(item.path(), error);
    FFolder = folder;
    FMaxTimeMs = maxTimeMs;
    FOpen = true;
    FFailed = false;
    // Sequence numbers start again at 0, so those from before a reopening must not be used.
    // Segment numbers run on for the life of the object.
    FNextSequence = 0;
    FTotalBytes = 0;
    return true;
}

void TimeShiftStore::Close()
{
    while (!FSegments.empty())
        RemoveOldest();
    FEntries.clear();
    FOpen = false;
}

// The number is used up even when the file cannot be created; the segment joins the list only once
// it is open.
bool TimeShiftStore::StartSegment(double timeStamp)
{
    char name[32];
    std::snprintf(name, sizeof name, "TimeShift_%06d.mem", FNextSegment);
    Segment segment;
    segment.Number = FNextSegment++;
    segment.Path = (fs::path(FFolder) / name).string();
    segment.Fd = ::open(segment.Path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    segment.FirstTimeStamp = timeStamp;
    if (segment.Fd < 0)
        return false;
    FSegments.push_back(segment);
    return true;
}

// Needs at least one segment. Entries lie in segment order, so taking them from the front until
// the number changes removes exactly those of this file. The reference stays in use until the
// final pop_front, which must therefore come last.
void TimeShiftStore::RemoveOldest()
{
    const Segment& oldest = FSegments.front();
    while (!FEntries.empty() && FEntries.front().Segment == oldest.Number)
        FEntries.pop_front();
    if (oldest.Fd >= 0)
        ::close(oldest.Fd);
    std::error_code error;
    fs::remove(oldest.Path, error);
    FTotalBytes -= oldest.Bytes;
    FSegments.pop_front();
}

// A failure is final until the next Open. With a maximum of 1000 ms and segments starting at 0,
// 500, 1000 and 1500, the record at 1500 removes the first segment, as the second alone reaches
// back the full 1000.
bool TimeShiftStore::Append(double timeStamp, double streamTime, bool audio, bool entryPoint,
                            const std::vector<std::uint8_t>& record)
{
    if (!FOpen || FFailed)
        return false;
    if (FSegments.empty() || timeStamp - FSegments.back().FirstTimeStamp >= SegmentMs)
        if (!StartSegment(timeStamp))
        {
            FFailed = true;
            return false;
        }
    Segment& segment = FSegments.back();
    std::size_t done = 0;
    // pwrite may take only part of the record, so it goes on from what is done. The segment's size
    // grows only after the whole record is written, so no entry ever points at a partial one.
    while (done < record.size())
    {
        const ssize_t n = ::pwrite(segment.Fd, record.data() + done, record.size() - done,
                                   static_cast<off_t>(segment.Bytes + done));
        if (n <= 0)
        {
            FFailed = true;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    Entry entry;
    // Numbered only after a successful write, which leaves no gaps; Find relies on that.
    entry.Sequence = FNextSequence++;
    entry.Segment = segment.Number;
    entry.Offset = segment.Bytes;
    entry.Length = static_cast<std::uint32_t>(record.size());
    entry.TimeStamp = timeStamp;
    // If the record before has time stamp 200 and stream time 90000, a record at 240 without a
    // stream time gets 90040.
    entry.StreamTime = !std::isnan(streamTime) ? streamTime
                       : FEntries.empty()      ? timeStamp
                                               : FEntries.back().StreamTime + (timeStamp - FEntries.back().TimeStamp);
    entry.Audio = audio;
    entry.EntryPoint = entryPoint && !audio;
    FEntries.push_back(entry);
    segment.Bytes += record.size();
    FTotalBytes += record.size();
    // Whole segments go, never the one being written, and only while what stays still covers
    // the maximum time: the buffer holds between the maximum and one segment more.
    while (FMaxTimeMs > 0 && FSegments.size() > 1 && timeStamp - FSegments[1].FirstTimeStamp >= FMaxTimeMs)
        RemoveOldest();
    return true;
}

const TimeShiftStore::Segment* TimeShiftStore::FindSegment(int number) const
{
    for (const Segment& s : FSegments)
        if (s.Number == number)
            return &s;
    return nullptr;
}

// Sequences in the index are consecutive, so the distance from the first is the position: with 40
// in front, 43 is at index 3. The pointer holds until the entry's segment is removed.
const TimeShiftStore::Entry* TimeShiftStore::Find(std::uint64_t sequence) const
{
    if (FEntries.empty() || sequence < FEntries.front().Sequence || sequence >= FNextSequence)
        return nullptr;
    return &FEntries[static_cast<std::size_t>(sequence - FEntries.front().Sequence)];
}

// The entry is set only on success, but the record buffer may already be resized and partly filled
// when this fails. pread takes its own offset, so reading does not disturb the writing of the same
// file.
bool TimeShiftStore::Read(std::uint64_t sequence, std::vector<std::uint8_t>& record, Entry& entry) const
{
    const Entry* found = Find(sequence);
    if (!found)
        return false;
    const Segment* segment = FindSegment(found->Segment);
    if (!segment)
        return false;
    record.resize(found->Length);
    std::size_t done = 0;
    while (done < record.size())
    {
        const ssize_t n = ::pread(segment->Fd, record.data() + done, record.size() - done,
                                  static_cast<off_t>(found->Offset + done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    entry = *found;
    return true;
}

// The binary search needs time stamps that never fall from one Append to the next. For records at
// 0, 40 and 80, asking for 50 gives the one at 80.
std::uint64_t TimeShiftStore::FindSequence(double timeStamp) const
{
    auto it = std::lower_bound(FEntries.begin(), FEntries.end(), timeStamp,
                               [](const Entry& e, double t) { return e.TimeStamp < t; });
    return it == FEntries.end() ? FNextSequence : it->Sequence;
}

std::vector<std::string> TimeShiftStore::SegmentPaths() const
{
    std::vector<std::string> paths;
    for (const Segment& s : FSegments)
        paths.push_back(s.Path);
    return paths;
}
} // namespace media
