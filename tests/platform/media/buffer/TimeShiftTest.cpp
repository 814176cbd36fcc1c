// The time-shift object of a buffer on the test clock: live data goes on being recorded while the
// player is paused, the player resumes where it paused, one that fell behind catches up, the
// buffer keeps only its window, and a time shift begins with what the buffer passed on just
// before it started and plays on from where the live reader stood.
#include <gtest/gtest.h>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/core/MediaObjects.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "support/ScopedTestRoot.h"
#include "win/FakeClock.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
constexpr ULONGLONG StepMs = 40; // one picture's worth of stream per step

// A video PES header with a 90 kHz PTS ('0010' before it, and the marker bits).
std::vector<BYTE> VideoPesHeader(std::int64_t pts)
{
    return {0x00,
            0x00,
            0x01,
            0xE0,
            0x00,
            0x00,
            0x80,
            0x80,
            0x05,
            static_cast<BYTE>(0x21 | ((pts >> 29) & 0x0E)),
            static_cast<BYTE>(pts >> 22),
            static_cast<BYTE>(0x01 | ((pts >> 14) & 0xFE)),
            static_cast<BYTE>(pts >> 7),
            static_cast<BYTE>(0x01 | ((pts << 1) & 0xFE))};
}

class TimeShiftTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComObject<CPelliq>::CreateInstance(&FBuffer);
        FKeep = FBuffer->GetUnknown();
        FBuffer->put_streamType(QEL_STREAM_TRANSPORT);
        VARIANT_BOOL ok = VARIANT_FALSE;
        FBuffer->Start(&ok);
        VARIANT value;
        VariantInit(&value);
        BSTR name = com::StringToBstr("GetUVideoTimeShift");
        ASSERT_EQ(FBuffer->GetAdditionalParam(name, &value), S_OK);
        SysFreeString(name);
        ASSERT_EQ(value.vt, VT_UNKNOWN);
        ASSERT_EQ(value.punkVal->QueryInterface(IID_PPV_ARGS(&FTimeShift)), S_OK);
        ASSERT_EQ(value.punkVal->QueryInterface(IID_PPV_ARGS(&FPlayer)), S_OK);
        VariantClear(&value);
        FFolder = (fs::path(FRoot.Path()) / "TimeShift").string();
        BSTR folder = com::StringToBstr(FFolder);
        FTimeShift->set_DumpDirectory(folder);
        SysFreeString(folder);
    }

    void TearDown() override
    {
        if (FTimeShift)
            FTimeShift->Stop();
        FBuffer->Stop();
    }

    // The capture side delivers StepMs of stream, then the clock moves on; the player takes
    // whatever became due, as its decoding thread would.
    void Run(ULONGLONG ms, bool playerReads = true)
    {
        for (ULONGLONG t = 0; t < ms; t += StepMs)
        {
            std::vector<BYTE> chunk(1880, static_cast<BYTE>(t | 0x80));
            if (FPictures)
            {
                const std::vector<BYTE> pes = VideoPesHeader(static_cast<std::int64_t>(FLive) * 90);
                std::copy(pes.begin(), pes.end(), chunk.begin());
            }
            if (FLive == FSequenceHeaderAt || (FGroupEveryMs > 0 && static_cast<ULONGLONG>(FLive) % FGroupEveryMs == 0))
            {
                const BYTE header[] = {0x00, 0x00, 0x01, 0xB3};
                std::copy(std::begin(header), std::end(header), chunk.begin() + 100);
            }
            FBuffer->SendData(media::NewMediaData(chunk.data(), chunk.size()));
            FClock.Advance(StepMs);
            FLive += StepMs;
            while (playerReads)
            {
                ComPtr<IUnknown> data;
                if (FPlayer->ReadData(0, &data) != S_OK)
                    break;
                ++FRead;
            }
        }
    }

    // The buffer stops and starts again 200 ms later, as a preview does for the time shift, and
    // the time shift starts on it for the player.
    void RestartIntoTimeShift()
    {
        FBuffer->Stop();
        FClock.Advance(200);
        VARIANT_BOOL ok = VARIANT_FALSE;
        FBuffer->Start(&ok);
        FTimeShift->set_DumpMaxTime(60000);
        ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
        FTimeShift->SetPlayForPlayer();
    }

    double PlayerTime()
    {
        double ms = -1;
        FPlayer->get_videoCurrentTime(&ms);
        return ms;
    }

    std::size_t MemFiles() const
    {
        std::size_t count = 0;
        for (const auto& item : fs::directory_iterator(FFolder))
            count += item.path().extension() == ".mem";
        return count;
    }

    WinKernel::FakeClock FClock;
    testing_support::ScopedTestRoot FRoot;
    ComObject<CPelliq>* FBuffer = nullptr;
    ComPtr<IUnknown> FKeep;
    ComPtr<IUVideoTimeShift> FTimeShift;
    ComPtr<IQELVideoSource> FPlayer;
    std::string FFolder;
    double FLive = 0;              // ms of stream delivered since the time shift started
    double FSequenceHeaderAt = -1; // the chunk recorded then starts a group of pictures
    ULONGLONG FGroupEveryMs = 0;   // and every chunk at a multiple of this
    bool FPictures = false;        // each chunk begins a picture whose time stamp is its live time
    int FRead = 0;
};
} // namespace

TEST_F(TimeShiftTest, StartRemovesOldBufferFilesOnly)
{
    fs::create_directories(FFolder);
    std::ofstream(fs::path(FFolder) / "TimeShift_000007.mem") << "left over";
    std::ofstream(fs::path(FFolder) / "notes.txt") << "not ours";
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(MemFiles(), 0u);
    EXPECT_TRUE(fs::exists(fs::path(FFolder) / "notes.txt"));
    Run(1000, false);
    EXPECT_GE(MemFiles(), 2u); // half a second per file
    FTimeShift->Stop();
    EXPECT_EQ(MemFiles(), 0u);
}

TEST_F(TimeShiftTest, PausedPlayerResumesFiveSecondsBehindLive)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    FTimeShift->set_DumpMaxTime(60000);
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    FTimeShift->SetPlayForPlayer();
    Run(2000);
    // Live: the player is at most a step behind what was recorded.
    EXPECT_NEAR(PlayerTime(), FLive - StepMs, StepMs);

    FTimeShift->SetPauseForPlayer();
    const int readBeforePause = FRead;
    const double pausedAt = PlayerTime();
    Run(5000);
    EXPECT_EQ(FRead, readBeforePause); // nothing played while paused
    EXPECT_EQ(PlayerTime(), pausedAt);

    FTimeShift->SetPlayForPlayer();
    Run(3000);
    EXPECT_NEAR(FLive - PlayerTime(), 5000.0 + StepMs, StepMs);
    EXPECT_GT(PlayerTime(), pausedAt + 2900);

    double begin = -1, end = -1;
    FTimeShift->get_BeginTimeStamp(&begin);
    FTimeShift->get_EndTimeStamp(&end);
    EXPECT_EQ(begin, 0.0);
    EXPECT_NEAR(end, FLive - StepMs, 1.0);
}

TEST_F(TimeShiftTest, BufferKeepsOnlyDumpMaxTime)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    FTimeShift->set_DumpMaxTime(3000);
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    FTimeShift->SetPauseForPlayer();
    Run(10000, false);
    double begin = -1, end = -1;
    FTimeShift->get_BeginTimeStamp(&begin);
    FTimeShift->get_EndTimeStamp(&end);
    EXPECT_NEAR(end, FLive - StepMs, 1.0);
    // Whole files of half a second go: the window is between the maximum and half a second more.
    EXPECT_LE(end - begin, 3000.0 + 500.0);
    EXPECT_GE(end - begin, 3000.0 - StepMs);
    EXPECT_LE(MemFiles(), 8u);

    VARIANT size;
    VariantInit(&size);
    BSTR name = com::StringToBstr("BufferSize");
    ASSERT_EQ(FTimeShift->GetAdditionalParam(name, &size), S_OK);
    SysFreeString(name);
    ASSERT_EQ(size.vt, VT_UI8);
    std::uintmax_t onDisk = 0;
    for (const auto& item : fs::directory_iterator(FFolder))
        onDisk += item.file_size();
    EXPECT_EQ(size.ullVal, onDisk);
    const double records = (end - begin) / StepMs + 1;
    EXPECT_GE(size.ullVal, records * 1880);

    // A player that paused longer than the window goes on from the oldest data within it (the
    // stream has no picture group to start at).
    FTimeShift->SetPlayForPlayer();
    ComPtr<IUnknown> data;
    ASSERT_EQ(FPlayer->ReadData(0, &data), S_OK);
    EXPECT_GE(PlayerTime(), end - 3000.0);
    EXPECT_LT(PlayerTime(), end - 3000.0 + StepMs);
}

// A player paused longer than the time-shift length: once the window has run past its place, the
// place (and the reader's time, which the counter shows) is the first picture group within the
// length of the newest record, never further behind; on resume the player decodes afresh from
// there, that far behind live, and plays on at the pace without losing its place again.
TEST_F(TimeShiftTest, PauseLongerThanTheLengthKeepsTheOldestPictureGroupWithinIt)
{
    constexpr double LengthMs = 3000.0;
    FGroupEveryMs = 480;
    VARIANT_BOOL ok = VARIANT_FALSE;
    FTimeShift->set_DumpMaxTime(static_cast<ULONG>(LengthMs));
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    FTimeShift->SetPlayForPlayer();
    Run(1000);
    ComPtr<IQELPacedSource> paced;
    ASSERT_EQ(FPlayer.As(paced), S_OK);
    paced->ReaderPaused(VARIANT_TRUE);
    const double pausedAt = PlayerTime();
    LONG generation = 0;
    FPlayer->get_Generation(&generation);
    for (int step = 0; step < 250; ++step)
    {
        Run(StepMs, false);
        double end = -1;
        FTimeShift->get_EndTimeStamp(&end);
        const double place = PlayerTime();
        // The reader's time is that of the last record it had; its place is the next one.
        if (end - LengthMs <= pausedAt + StepMs)
        {
            ASSERT_EQ(place, pausedAt) << "at " << end;
            continue;
        }
        ASSERT_GE(place, end - LengthMs) << "at " << end;
        ASSERT_LT(place, end - LengthMs + FGroupEveryMs) << "at " << end;
        ASSERT_EQ(std::fmod(place, static_cast<double>(FGroupEveryMs)), 0.0) << "at " << end;
    }
    LONG after = 0;
    FPlayer->get_Generation(&after);
    EXPECT_NE(after, generation);

    paced->ReaderPaused(VARIANT_FALSE);
    const double place = PlayerTime();
    ComPtr<IUnknown> data;
    ASSERT_EQ(FPlayer->ReadData(0, &data), S_OK);
    EXPECT_EQ(PlayerTime(), place);
    FPlayer->get_Generation(&generation);
    Run(5000);
    FPlayer->get_Generation(&after);
    EXPECT_EQ(after, generation); // played on, never out of the window
    EXPECT_GT(FLive - PlayerTime(), LengthMs - FGroupEveryMs);
    EXPECT_LE(FLive - PlayerTime(), LengthMs + StepMs);
}

TEST_F(TimeShiftTest, SeekMovesInsideTheBuffer)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    FTimeShift->set_DumpMaxTime(60000);
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    FTimeShift->SetPlayForPlayer();
    FSequenceHeaderAt = 2520.0;
    Run(4000);
    LONG generation = 0, after = 0;
    FPlayer->get_Generation(&generation);
    EXPECT_EQ(FPlayer->Seek(1000.0), S_OK); // no picture starts before it: the target itself
    FPlayer->get_Generation(&after);
    EXPECT_NE(after, generation); // the player restarts its decoding
    ComPtr<IUnknown> data;
    ASSERT_EQ(FPlayer->ReadData(0, &data), S_OK);
    EXPECT_EQ(PlayerTime(), 1000.0);
    Run(1000);
    // The first moment after a seek is handed out at once, then the pace is that of recording.
    EXPECT_NEAR(PlayerTime(), 2000.0 + CUVideoTimeShift::SeekPrerollMs, StepMs);

    // Playing starts at the group of pictures the target is in.
    EXPECT_EQ(FPlayer->Seek(3000.0), S_OK);
    ASSERT_EQ(FPlayer->ReadData(0, &data), S_OK);
    EXPECT_EQ(PlayerTime(), 2520.0);
    EXPECT_EQ(FPlayer->Seek(FLive + 1000.0), S_FALSE); // past live: nothing moves
}

// A seek while the reader is paused (a click on the position bar in a paused time shift) sends it
// to the picture at the place: it is handed at once that picture's group from its start through
// the record after the picture (which ends it), told which picture to show, and its time is the
// place until it plays on, at the pace of the recording from there. A place between two records
// is the picture recorded last before it.
TEST_F(TimeShiftTest, APausedReaderSoughtGetsThePictureOfThePlaceAndStandsThere)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    FTimeShift->set_DumpMaxTime(60000);
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    FTimeShift->SetPlayForPlayer();
    FGroupEveryMs = 480;
    FPictures = true;
    Run(3000);
    ComPtr<IQELPacedSource> paced;
    ASSERT_EQ(FPlayer.As(paced), S_OK);
    paced->ReaderPaused(VARIANT_TRUE);

    for (const double Place : {1300.0, 1280.0})
    {
        SCOPED_TRACE(Place);
        ASSERT_EQ(FPlayer->Seek(Place), S_OK);
        double sought = -1;
        ASSERT_EQ(paced->get_SoughtPicture(&sought), S_OK);
        EXPECT_EQ(sought, 1280.0); // the picture that began last before the place
        int handed = 0;
        ComPtr<IUnknown> data;
        while (FPlayer->ReadData(0, &data) == S_OK)
        {
            ++handed;
            EXPECT_EQ(PlayerTime(), Place);
        }
        EXPECT_EQ(handed, (1320 - 960) / 40 + 1); // from the group's start at 960 through 1320
    }

    // Played on, it goes on from the record after the picture's end, at the recording's pace.
    paced->ReaderPaused(VARIANT_FALSE);
    ComPtr<IUnknown> data;
    EXPECT_EQ(FPlayer->ReadData(0, &data), S_FALSE);
    FClock.Advance(StepMs);
    ASSERT_EQ(FPlayer->ReadData(0, &data), S_OK);
    EXPECT_EQ(PlayerTime(), 1360.0);
    double sought = -1;
    EXPECT_EQ(paced->get_SoughtPicture(&sought), S_OK) << "until the reader moves otherwise";
    // A seek of a reader that plays starts it at the group's start, as before, with no picture
    // to wait for.
    ASSERT_EQ(FPlayer->Seek(1300.0), S_OK);
    EXPECT_EQ(paced->get_SoughtPicture(&sought), S_FALSE);
    ASSERT_EQ(FPlayer->ReadData(0, &data), S_OK);
    EXPECT_EQ(PlayerTime(), 960.0);
}

// A reader that stayed behind while it read (a slow moment) gets what is due at once and is back
// at the pace; one that paused (and said so) plays on from where it stood.
TEST_F(TimeShiftTest, ReaderBehindCatchesUpOnePausedPlaysOn)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    FTimeShift->set_DumpMaxTime(60000);
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    FTimeShift->SetPlayForPlayer();
    Run(1000);
    Run(1500, false); // the reader is stuck meanwhile
    ComPtr<IUnknown> data;
    while (FPlayer->ReadData(0, &data) == S_OK)
        ++FRead;
    EXPECT_NEAR(PlayerTime(), FLive - StepMs, StepMs);

    ComPtr<IQELPacedSource> paced;
    ASSERT_EQ(FPlayer.As(paced), S_OK);
    paced->ReaderPaused(VARIANT_TRUE);
    Run(2000, false);
    paced->ReaderPaused(VARIANT_FALSE);
    Run(1000);
    EXPECT_NEAR(FLive - PlayerTime(), 2000.0 + StepMs, StepMs);
}

// The buffer ran (and stopped and started again, as a preview does for the time shift) before
// the time shift started: the recording begins with the last picture group that leaves at least
// the buffer's history, and its time stamps count from there. Where the buffer started again the
// reader gets a new generation.
TEST_F(TimeShiftTest, BeginsWithWhatTheBufferPassedOnBefore)
{
    FGroupEveryMs = 480;
    Run(2520, false);
    ASSERT_NO_FATAL_FAILURE(RestartIntoTimeShift());
    LONG generation = 0, after = 0;
    FPlayer->get_Generation(&generation);
    Run(StepMs);
    // Recorded first: the chunks from 960 ms on (the newest group start at least the buffer's
    // history before the last chunk at 2480 ms), stamped from there; the reader starts with the
    // first of them. The chunk after the start again came 200 ms after the stop.
    double begin = -1, end = -1;
    FTimeShift->get_BeginTimeStamp(&begin);
    FTimeShift->get_EndTimeStamp(&end);
    EXPECT_EQ(begin, 0.0);
    EXPECT_EQ(end, 2520.0 + 200.0 - 960.0);
    EXPECT_EQ(PlayerTime(), 0.0);
    FPlayer->get_Generation(&after);
    EXPECT_EQ(after, generation);
    // At the pace of the recording, the pause of the restart included; past the restart one new
    // generation.
    Run(2000);
    FPlayer->get_Generation(&after);
    EXPECT_EQ(after, generation + 1);
    EXPECT_NEAR(PlayerTime(), 2000.0, StepMs);
}

// A live reader had played the buffer up to a moment before the time shift started: the time
// shift's reader starts at the picture group that moment belongs to, is handed up to it at once
// (as the player decodes its way to the picture the viewer saw), and the pace goes on from there,
// through a pause too.
TEST_F(TimeShiftTest, PlaysOnFromWhereTheLiveReaderStood)
{
    FGroupEveryMs = 480;
    for (ULONGLONG t = 0; t < 2520; t += StepMs)
    {
        Run(StepMs, false);
        // The live reader has every chunk but the last five.
        ComPtr<IUnknown> data;
        if (t >= 5 * StepMs)
        {
            ASSERT_EQ(FBuffer->ReadData(0, &data), S_OK);
        }
    }
    ASSERT_NO_FATAL_FAILURE(RestartIntoTimeShift());
    Run(StepMs);
    // The live reader had up to the chunk at 2280 ms (the recording begins at 960 ms): the group
    // from 1920 ms on at once; the pace goes on from there, the next chunk a step later.
    EXPECT_EQ(FRead, 10);
    EXPECT_EQ(PlayerTime(), 2280.0 - 960.0);
    Run(StepMs);
    EXPECT_EQ(FRead, 11);
    EXPECT_EQ(PlayerTime(), 2320.0 - 960.0);
    ComPtr<IQELPacedSource> paced;
    ASSERT_EQ(FPlayer.As(paced), S_OK);
    paced->ReaderPaused(VARIANT_TRUE);
    Run(1000, false);
    paced->ReaderPaused(VARIANT_FALSE);
    Run(1000);
    EXPECT_NEAR(PlayerTime(), 2320.0 - 960.0 + 1000.0, StepMs);
}

// A second of stream that arrived in one burst (a capture that stalled and caught up) plays at
// the pace of the stream's own clock, the time stamps its records carry. A stream that started
// again (its clock back at its start) 300 ms after the last record arrived comes as long after it.
TEST_F(TimeShiftTest, PlaysAtThePaceOfTheStreamsClockHoweverItArrived)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
    FTimeShift->SetPlayForPlayer();
    const auto send = [this](std::int64_t pts) {
        std::vector<BYTE> chunk = VideoPesHeader(pts);
        chunk.resize(1880, 0x55);
        FBuffer->SendData(media::NewMediaData(chunk.data(), chunk.size()));
    };
    // One picture (3600 ticks) after the other, 20 s into the stream.
    for (std::int64_t i = 0; i < 25; ++i)
        send(20 * 90000 + i * 3600);
    FClock.Advance(300);
    send(90000);
    FClock.Advance(20);
    const auto readUntil = [this](ULONGLONG ms) {
        for (ULONGLONG t = 0; t < ms; t += 20)
        {
            ComPtr<IUnknown> data;
            while (FPlayer->ReadData(0, &data) == S_OK)
                ++FRead;
            FClock.Advance(20);
        }
    };
    readUntil(500);
    EXPECT_EQ(FRead, 13); // the pictures of 0 .. 480 ms
    readUntil(1260 - 500);
    EXPECT_EQ(FRead, 25); // all of the first start, the last at 960 ms
    readUntil(40);
    EXPECT_EQ(FRead, 26); // the new start at 1260 ms
}
