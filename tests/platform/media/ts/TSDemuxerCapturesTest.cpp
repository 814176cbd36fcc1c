// The demultiplexer on real broadcast captures written by others (../shared/fixtures/ts/): the
// programs, services, providers, stream types, languages, network names and ATSC channels it reads
// agree with what an independent reader (ffprobe -show_programs -show_streams) and the folder's
// README say, and a program association table that changes version is followed. Skipped when the
// folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "TSDemuxerTestSupport.h"
#include "media/ts/TSTableCollector.h"

using namespace demuxtest;

namespace
{
// Feeds whole capture files to the demultiplexer and compares what its COM interfaces then answer
// with a hand-written table of expected values. The fixture starts COM, finds the folder and reads
// the files. The first test gives each entry of Captures() a new demultiplexer, passes it to
// CheckPrograms and CheckChannels, then sends the same bytes through a separate TSTableCollector
// for the values those two do not compare. The second test feeds one capture slice by slice and
// watches the program count change. Demultiplexers live inside the test bodies, so they are
// released before TearDown closes COM.
class TSDemuxerCapturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // COM comes before the folder check because googletest runs TearDown even after a skip,
        // and CoUninitialize there needs a matching start. Only S_OK passes: a thread that already
        // had COM started would answer S_FALSE and fail here.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        const std::string folder = QEL_TS_FIXTURES;
        if (folder.empty() || !std::filesystem::is_directory(folder))
            GTEST_SKIP() << "no real captures here: the folder ../shared/fixtures/ts/ beside the project is absent";
        FFolder = folder;
    }
    void TearDown() override { CoUninitialize(); }

    // A file that cannot be opened is recorded as a non-fatal failure and gives an empty vector,
    // so each caller asserts that the bytes are not empty before going on.
    std::vector<uint8_t> Load(const char* name)
    {
        std::ifstream in(FFolder / name, std::ios::binary);
        EXPECT_TRUE(in) << name;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path FFolder;
};

struct CaptureStream
{
    int Type; // stream_type of the program map
    // The demultiplexer's own category, compared through GetStreamType; the raw Type above is
    // compared with the collector's tables instead.
    LONG Kind;
    int Pid;
    // Compared for audio streams only; the languages given for teletext streams are not checked.
    std::string Language;
};

struct Program
{
    int Number;
    int PmtPid;
    std::string Name = "Unknown";
    std::string Provider = "Unknown";
    LONG ServiceType = 0;
    // Any value from 0 up counts as a map that was read, 0x1FFF (no clock reference) included:
    // CheckPrograms then expects the program to be complete and compares its streams.
    int PcrPid = -1; // -1: the capture holds no map of the program
    std::vector<CaptureStream> Streams;
};

struct Channel
{
    // Compared exactly, trailing spaces included: an ATSC short name has a fixed seven characters,
    // so "KULX" is listed with three spaces after it.
    std::string Name;
    LONG ServiceType;
    LONG PcrPid;
};

struct Capture
{
    const char* File;
    int TransportStreamId;
    std::vector<Program> Programs;
    std::string Network;
    // Unix seconds in UTC; nullopt expects that no time was read.
    std::optional<int64_t> Time; // of the last time table
    std::vector<Channel> Channels;
};

constexpr LONG V = TS_STREAM_VIDEO, A = TS_STREAM_AUDIO, T = TS_STREAM_TELETEXT, O = TS_STREAM_OTHER;

// The streams stand in the order of the program map, since CheckPrograms compares them by index.
// Only the video and the two audio PIDs differ between the services: audio 0x655 gives 0x655 for
// "ita" and 0x656 for "eng", while the teletext and data PIDs are shared.
std::vector<CaptureStream> MediasetStreams(int video, int audio)
{
    return {{0x02, V, video, ""},    {0x04, A, audio, "ita"}, {0x04, A, audio + 1, "eng"},
            {0x06, T, 0x653, "ita"}, {0x05, O, 0x1EC5, ""},   {0x05, O, 0x1EC6, ""},
            {0x05, O, 0x1EC7, ""},   {0x0B, O, 0x1E9E, ""},   {0x0B, O, 0x1E9F, ""}};
}

// A program that is listed and named but whose map the capture does not hold: the -1 makes the
// checks expect it incomplete and skip its streams.
Program Mediaset(int number, int pmt, const char* name, const char* provider, LONG type)
{
    return {number, pmt, name, provider, type, -1, {}};
}

// The entries are filled by position, so a new field in the middle of Capture or Program shifts
// the values after it. Programs must stand in the order in which the demultiplexer numbers them,
// because they are looked up by index. The table is built on the first call and lives until the
// program ends.
const std::vector<Capture>& Captures()
{
    static const std::vector<Capture> captures = {
        {"test-012.ts",
         4006,
         {{4006,
           160,
           "Unknown",
           "Unknown",
           0,
           1060,
           {{0x1B, V, 0x424, ""},
            {0x04, A, 0x425, "fra"},
            {0x04, A, 0x426, "eng"},
            {0x04, A, 0x427, "deu"},
            {0x04, A, 0x42B, "qad"},
            {0x06, T, 0x42C, "fra"}}}},
         "",
         std::nullopt,
         {}},
        {"test-018.ts",
         6000,
         {{1, 256, "Italia 1", "Mediaset", 1, 1620, MediasetStreams(0x654, 0x655)},
          {2, 257, "Canale 5", "Mediaset", 1, 1610, MediasetStreams(0x64A, 0x64B)},
          Mediaset(3, 258, "Rete 4", "Mediaset", 1),
          Mediaset(4, 259, "Iris", "Mediaset", 1),
          Mediaset(6, 262, "Boing", "Mediaset", 1),
          Mediaset(7, 263, "La 5", "Mediaset", 1),
          Mediaset(8, 264, "TgCom24", "Mediaset", 1),
          Mediaset(9, 265, "Mediaset EXTRA", "Mediaset", 1),
          Mediaset(10, 266, "Mediaset ITALIA DUE", "Mediaset", 1),
          Mediaset(12, 267, "Topcrime", "Mediaset", 1),
          Mediaset(13, 270, "Cartoonito", "", 1),
          Mediaset(71, 271, "LA7", "", 1),
          Mediaset(72, 272, "LA7d", "", 1),
          Mediaset(101, 281, "Radio R101", "", 2),
          Mediaset(102, 282, "Radio Monte Carlo", "", 2),
          Mediaset(103, 283, "Radio Monte Carlo 2", "", 2),
          Mediaset(104, 284, "Virgin radio", "", 2),
          Mediaset(105, 285, "Radio 105", "", 2),
          Mediaset(805, 269, "Mediaset On Demand", "Mediaset", 1),
          Mediaset(899, 268, "Infinity", "", 1)},
         "Mediaset",
         1518525308, // 2018-02-13 12:35:08
         {}},
        {"test-025.ts",
         1,
         {{2064, 2064, "P1.1", "DVB", 1, 256, {{0x02, V, 0x1000, ""}, {0x03, A, 0x1001, ""}}}},
         "",
         std::nullopt,
         {}},
        {"test-043.pmtvct.ts", // a program map without its association table, and the channels
         -1,
         {},
         "",
         std::nullopt,
         {{"KULX   ", 2, 49}, {"TelXito", 2, 65}, {"LightTV", 2, 81}, {"Quest  ", 2, 97}}},
        {"test-103.ts",
         1,
         {{1, 32, "Srv_1", "", 1, 0x1FFF, {{0x02, V, 0x21, ""}}},
          {2, 64, "Srv_2", "", 1, 0x1FFF, {{0x02, V, 0x22, ""}}}},
         "2",
         1630870199, // 2021-09-05 19:29:59
         {}},
        {"test-151.ts",
         1,
         {{1,
           4096,
           "Unknown",
           "Unknown",
           0,
           256,
           {{0x1B, V, 0x100, ""},
            {0x0F, A, 0x101, "eng"},
            {0x0F, A, 0x102, "eng"},
            {0x87, A, 0x103, "eng"},
            {0x87, A, 0x104, "eng"}}}},
         "",
         std::nullopt,
         {}},
    };
    return captures;
}

// The list is read by index, everything else by program number. A failed ASSERT leaves only this
// function; the calling test still goes on to CheckChannels.
void CheckPrograms(ITSDemuxer* demuxer, const Capture& c)
{
    ComPtr<IPEGInfo> peg;
    ComPtr<IDVBInfo> dvb;
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&peg)), S_OK);
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&dvb)), S_OK);
    LONG value = 0;
    peg->GetTransportStreamId(&value);
    EXPECT_EQ(value, c.TransportStreamId);
    peg->GetProgramCount(&value);
    // Fatal, because the loop below uses the expected list's indices on the demultiplexer's list.
    ASSERT_EQ(value, static_cast<LONG>(c.Programs.size()));
    for (std::size_t n = 0; n < c.Programs.size(); ++n)
    {
        const Program& p = c.Programs[n];
        SCOPED_TRACE(p.Number);
        LONG number = 0, pid = 0;
        peg->GetProgramNumber(static_cast<LONG>(n), &number);
        peg->GetPmtPid(static_cast<LONG>(n), &pid);
        EXPECT_EQ(std::make_pair(number, pid),
                  std::make_pair(static_cast<LONG>(p.Number), static_cast<LONG>(p.PmtPid)));
        BSTR text = nullptr;
        dvb->GetServiceName(-1, p.Number, &text);
        EXPECT_EQ(Text(text), p.Name);
        dvb->GetProviderName(-1, p.Number, &text);
        EXPECT_EQ(Text(text), p.Provider);
        dvb->GetServiceType(-1, p.Number, &value);
        EXPECT_EQ(value, p.ServiceType);
        VARIANT_BOOL complete = VARIANT_FALSE;
        peg->IsProgramComplete(p.Number, &complete);
        EXPECT_EQ(complete, p.PcrPid >= 0 ? VARIANT_TRUE : VARIANT_FALSE);
        if (p.PcrPid < 0)
            continue;
        peg->GetPcrPid(p.Number, &pid);
        EXPECT_EQ(pid, p.PcrPid);
        LONG count = 0, audio = 0;
        peg->GetStreamCount(p.Number, &count);
        ASSERT_EQ(count, static_cast<LONG>(p.Streams.size()));
        for (LONG i = 0; i < count; ++i)
        {
            const CaptureStream& s = p.Streams[static_cast<std::size_t>(i)];
            LONG kind = -1;
            peg->GetStreamType(p.Number, i, &kind);
            peg->GetStreamPid(p.Number, i, &pid);
            EXPECT_EQ(std::make_pair(kind, pid), std::make_pair(s.Kind, static_cast<LONG>(s.Pid)));
            if (s.Kind != A)
                continue;
            // Audio names are numbered among the audio streams alone, so they need their own
            // counter. In test-012 the streams 1 to 4 are audio and are asked for as 0 to 3; the
            // counter ends at 4, which must equal the audio stream count below.
            ASSERT_EQ(peg->GetAudioStreamName(p.Number, audio++, &text), S_OK);
            EXPECT_EQ(Text(text), s.Language);
        }
        peg->GetAudioStreamCount(p.Number, &count);
        EXPECT_EQ(count, audio);
    }
}

// A capture with no channels listed is checked too: its count must be 0.
void CheckChannels(ITSDemuxer* demuxer, const Capture& c)
{
    ComPtr<IATSCInfo> atsc;
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&atsc)), S_OK);
    LONG count = 0;
    atsc->GetChannelCount(&count);
    ASSERT_EQ(count, static_cast<LONG>(c.Channels.size()));
    for (LONG n = 0; n < count; ++n)
    {
        const Channel& expected = c.Channels[static_cast<std::size_t>(n)];
        BSTR name = nullptr;
        atsc->GetChannelName(n, &name);
        EXPECT_EQ(Text(name), expected.Name);
        LONG type = 0, pcr = 0;
        atsc->GetChannelServiceType(n, &type);
        atsc->GetChannelPcrPid(n, &pcr);
        EXPECT_EQ(std::make_pair(type, pcr), std::make_pair(expected.ServiceType, expected.PcrPid));
    }
}
} // namespace

TEST_F(TSDemuxerCapturesTest, TablesAgreeWithAnIndependentReader)
{
    for (const Capture& c : Captures())
    {
        SCOPED_TRACE(c.File);
        const std::vector<uint8_t> bytes = Load(c.File);
        ASSERT_FALSE(bytes.empty());
        ComPtr<ITSDemuxer> demuxer = NewDemuxer();
        // Neither size is a multiple of the 188-byte packet (1321 is 7 packets and 5 bytes, 4096
        // is 21 packets and 148 bytes), so pieces of these sizes cut packets in two and the
        // demultiplexer has to join them.
        Feed(demuxer.Get(), bytes, {188 * 7 + 5, 4096});
        CheckPrograms(demuxer.Get(), c);
        CheckChannels(demuxer.Get(), c);

        // The raw stream types and the network's name and time, as the tables hold them.
        media::TSTableCollector collector;
        // Steps by whole packets from the first byte without searching for a sync byte, so a
        // capture must begin on a packet boundary. A cut packet at the end is left out.
        for (std::size_t at = 0; at + 188 <= bytes.size(); at += 188)
        {
            // The PID is 13 bits: the low five of the second byte and all of the third. Bytes 0x44
            // 0x24 give 0x04 shifted up by eight, plus 0x24, which is 0x424; the mask removes the
            // three flag bits.
            const int pid = ((bytes[at + 1] & 0x1F) << 8) | bytes[at + 2];
            if (bytes[at] == 0x47 && collector.WantsPid(pid))
                collector.Push(pid, &bytes[at]);
        }
        collector.Read([&](const media::TSTables& t) {
            EXPECT_EQ(t.NetworkName, c.Network);
            EXPECT_EQ(t.UtcTimeUnix, c.Time);
            for (const Program& p : c.Programs)
            {
                const media::TSProgram* read = t.FindProgram(p.Number);
                if (!read || p.PcrPid < 0)
                    continue;
                // Stops at the shorter list so that both indices stay valid; the number of streams
                // is compared in CheckPrograms.
                for (std::size_t i = 0; i < p.Streams.size() && i < read->Streams.size(); ++i)
                    EXPECT_EQ(read->Streams[i].StreamType, p.Streams[i].Type) << p.Number << " stream " << i;
            }
            return 0;
        });
        const TSDemuxerCounters counters = Counters(demuxer.Get());
        EXPECT_EQ(counters.TableErrors, 0u);
    }
}

// The association table of test-103 drops program 2 (version 19) and brings it back (version 20):
// the programs read follow it, and the map of the returning program is read again.
TEST_F(TSDemuxerCapturesTest, ProgramAssociationVersionChangesAreFollowed)
{
    const std::vector<uint8_t> bytes = Load("test-103.ts");
    ASSERT_FALSE(bytes.empty());
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    ComPtr<IPEGInfo> peg;
    ASSERT_EQ(demuxer.As(peg), S_OK);
    std::vector<LONG> counts;
    // Takes 20 packets (3760 bytes) at a time and asks for the count after each slice. The slices
    // must stay small: if program 2 left and came back within one slice, the count of 1 would
    // never be seen.
    for (std::size_t at = 0; at < bytes.size(); at += 188 * 20)
    {
        Feed(demuxer.Get(),
             std::vector<uint8_t>(bytes.begin() + static_cast<long>(at),
                                  bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 188 * 20))),
             {188 * 20});
        LONG count = 0;
        peg->GetProgramCount(&count);
        // Keeps a count only when it differs from the last one kept: readings of 0, 0, 2, 2, 1, 2
        // become 0, 2, 1, 2.
        if (counts.empty() || counts.back() != count)
            counts.push_back(count);
    }
    // The leading 0 is the reading after the first slice, before an association table has taken
    // effect.
    EXPECT_EQ(counts, (std::vector<LONG>{0, 2, 1, 2}));
    VARIANT_BOOL complete = VARIANT_FALSE;
    // Asked after the whole capture, when program 2 is back: the count alone would not show that
    // its map was read again.
    peg->IsComplete(&complete);
    EXPECT_EQ(complete, VARIANT_TRUE);
}
