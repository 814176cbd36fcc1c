// The buffer's queue between a capture thread and its reader: bounded in bytes, oldest dropped;
// fed by one demultiplexer output at a time; starting again with the present; a live reader
// that waited skipped ahead to the newest picture group; a stream that started again read as a
// new generation; the reader's time moving with what it can play only.
#include <gtest/gtest.h>

#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/core/MediaObjects.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxer.h"
#include "win/FakeClock.h"

#include <vector>

namespace
{
VARIANT ParamValue(CPelliq* buffer, const char* name)
{
    VARIANT value;
    VariantInit(&value);
    BSTR key = com::StringToBstr(name);
    EXPECT_EQ(buffer->GetAdditionalParam(key, &value), S_OK);
    SysFreeString(key);
    return value;
}

ULONGLONG Param(CPelliq* buffer, const char* name)
{
    return ParamValue(buffer, name).ullVal;
}

ComPtr<IUnknown> Chunk(std::size_t size, bool groupStart, bool discontinuity = false)
{
    std::vector<BYTE> bytes(size, 0x55);
    if (groupStart)
    {
        const BYTE header[] = {0x00, 0x00, 0x01, 0xB3};
        std::copy(std::begin(header), std::end(header), bytes.begin() + 10);
    }
    ComPtr<IQELMediaData> data = media::NewMediaData(bytes.data(), bytes.size());
    data->set_IsDiscontinuity(discontinuity ? VARIANT_TRUE : VARIANT_FALSE);
    return ComPtr<IUnknown>(data.Get());
}

struct Buffers
{
    Buffers()
    {
        ComObject<CPelliq>::CreateInstance(&Buffer);
        Keep = Buffer->GetUnknown();
        VARIANT_BOOL ok = VARIANT_FALSE;
        Buffer->Start(&ok);
    }
    ~Buffers() { Buffer->Stop(); }
    ComObject<CPelliq>* Buffer = nullptr;
    ComPtr<IUnknown> Keep;
};
} // namespace

TEST(Buffer, FullQueueDropsTheOldestDownToTheSecondarySize)
{
    ComObject<CPelliq>* buffer = nullptr;
    ComObject<CPelliq>::CreateInstance(&buffer);
    ComPtr<IUnknown> keep(buffer->GetUnknown());
    std::vector<BYTE> chunk(1000);
    // Stopped: takes nothing.
    buffer->SendData(media::NewMediaData(chunk.data(), chunk.size(), 0.0));
    EXPECT_EQ(Param(buffer, "QueuedBytes"), 0u);

    buffer->put_maxBufferSize(10000);
    buffer->put_secondaryBufferSize(6000);
    VARIANT_BOOL ok = VARIANT_FALSE;
    buffer->Start(&ok);
    for (int i = 0; i < 11; ++i)
        buffer->SendData(media::NewMediaData(chunk.data(), chunk.size(), i * 40.0));
    // The eleventh went over 10000: down to 6000, the oldest five dropped.
    EXPECT_EQ(Param(buffer, "QueuedBytes"), 6000u);
    EXPECT_EQ(Param(buffer, "DroppedCount"), 5u);
    ComPtr<IUnknown> first;
    ASSERT_EQ(buffer->ReadData(0, &first), S_OK);
    double time = 0.0;
    buffer->get_videoCurrentTime(&time);
    EXPECT_EQ(time, 5 * 40.0);

    LONG before = 0, after = 0;
    buffer->get_Generation(&before);
    buffer->Clear();
    buffer->get_Generation(&after);
    EXPECT_NE(before, after);
    EXPECT_EQ(Param(buffer, "QueuedBytes"), 0u);
    ComPtr<IUnknown> none;
    EXPECT_EQ(buffer->ReadData(0, &none), S_FALSE);
    buffer->Stop();
}

// A preview started again (a time shift, a stop) attaches another output of the demultiplexer to
// the same buffer; the one it took before no longer feeds it, so each packet arrives once.
TEST(Buffer, TakesEachPacketOnceWhenAnotherOutputIsAttached)
{
    const auto description = broadcast::BroadcastDescription::LoadFile(broadcast::BroadcastDescription::DefaultPath());
    const auto air = std::make_shared<const broadcast::Air>(description.Air());
    const broadcast::MultiplexInfo* multiplex = nullptr;
    for (const broadcast::MultiplexInfo& m : air->Info().Multiplexes)
        if (m.Std == broadcast::Standard::DVBT && m.FrequencyKHz == 570000)
            multiplex = &m;
    ASSERT_TRUE(multiplex);
    const broadcast::ServiceInfo& service = multiplex->Services.front();
    ComObject<CTSDemuxer>* demuxer = nullptr;
    ComObject<CTSDemuxer>::CreateInstance(&demuxer);
    ComPtr<IUnknown> keepDemuxer(demuxer->GetUnknown());
    auto attach = [&](CPelliq* buffer) {
        ComPtr<IUnknown> output;
        ASSERT_EQ(demuxer->CreateOutput(&output), S_OK);
        ComPtr<ITSDemuxerOutput> routed;
        output.As(routed);
        for (int pid : {service.VideoPid, service.AudioPids[0]})
            routed->AddPid(pid);
        ASSERT_EQ(buffer->AttachDemuxOutput(output, VARIANT_FALSE), S_OK);
        // The server lets go of its output at the next stop.
    };
    Buffers once, twice;
    attach(once.Buffer);
    attach(twice.Buffer);
    attach(twice.Buffer);
    const std::vector<uint8_t> stream =
        broadcast::MultiplexSource(air, *multiplex, std::chrono::system_clock::now()).Generate(1.0);
    demuxer->SendBytes(stream.data(), stream.size());
    EXPECT_GT(Param(once.Buffer, "QueuedBytes"), 100000u);
    EXPECT_EQ(Param(twice.Buffer, "QueuedBytes"), Param(once.Buffer, "QueuedBytes"));
}

// The reader's time is that of what it can play: a service without its key (scrambled packets
// only) reaches the reader, but its time stays where it was, as for a service that sends nothing.
TEST(Buffer, AReadersTimeMovesOnlyWithWhatItCanPlay)
{
    WinKernel::FakeClock clock;
    const auto description = broadcast::BroadcastDescription::LoadFile(broadcast::BroadcastDescription::DefaultPath());
    const auto air = std::make_shared<const broadcast::Air>(description.Air());
    const broadcast::MultiplexInfo* multiplex = nullptr;
    for (const broadcast::MultiplexInfo& m : air->Info().Multiplexes)
        if (m.Std == broadcast::Standard::DVBT && m.FrequencyKHz == 506000)
            multiplex = &m;
    ASSERT_TRUE(multiplex);
    ComObject<CTSDemuxer>* demuxer = nullptr;
    ComObject<CTSDemuxer>::CreateInstance(&demuxer);
    ComPtr<IUnknown> keepDemuxer(demuxer->GetUnknown());
    Buffers clear, scrambled;
    for (const broadcast::ServiceInfo& service : multiplex->Services)
    {
        if (service.Kind != broadcast::ServiceKind::Television)
            continue;
        ComPtr<IUnknown> output;
        ASSERT_EQ(demuxer->CreateOutput(&output), S_OK);
        ComPtr<ITSDemuxerOutput> routed;
        output.As(routed);
        for (int pid : {service.VideoPid, service.AudioPids[0], service.PcrPid})
            routed->AddPid(pid);
        ASSERT_EQ((service.Scrambled ? scrambled : clear).Buffer->AttachDemuxOutput(output, VARIANT_FALSE), S_OK);
    }
    const std::vector<uint8_t> stream =
        broadcast::MultiplexSource(air, *multiplex, std::chrono::system_clock::now()).Generate(2.0);
    // In pieces of 100 packets, the clock moving on between them as the air delivers them.
    for (std::size_t i = 0; i < stream.size(); i += 18800)
    {
        demuxer->SendBytes(stream.data() + i, std::min<std::size_t>(18800, stream.size() - i));
        clock.Advance(20);
    }
    for (Buffers* buffers : {&clear, &scrambled})
    {
        SCOPED_TRACE(buffers == &clear ? "clear" : "scrambled");
        int read = 0;
        for (ComPtr<IUnknown> sample; buffers->Buffer->ReadData(0, &sample) == S_OK; sample = nullptr)
            ++read;
        EXPECT_GT(read, 10);
        double video = 0.0, audio = 0.0;
        buffers->Buffer->get_videoCurrentTime(&video);
        buffers->Buffer->get_audioCurrentTime(&audio);
        if (buffers == &clear)
        {
            EXPECT_GT(video, 1000.0);
        }
        else
        {
            EXPECT_EQ(video, 0.0);
            EXPECT_EQ(audio, 0.0);
        }
    }
}

// What a stopped buffer held is no live picture any more when it starts again.
TEST(Buffer, StartsAgainWithThePresent)
{
    Buffers live;
    live.Buffer->SendData(Chunk(1000, true));
    live.Buffer->Stop();
    live.Buffer->SendData(Chunk(1000, false)); // stopped: not taken
    VARIANT_BOOL ok = VARIANT_FALSE;
    live.Buffer->Start(&ok);
    EXPECT_EQ(Param(live.Buffer, "QueuedBytes"), 0u);
    live.Buffer->SendData(Chunk(500, true));
    EXPECT_EQ(Param(live.Buffer, "QueuedBytes"), 500u);
}

// A live reader that waited (a slow start, a stall) is handed the newest picture group; with no
// newer group to go on from, or when nothing waited long, nothing is skipped.
TEST(Buffer, ALiveReaderThatWaitedSkipsToTheNewestPictureGroup)
{
    WinKernel::FakeClock clock;
    Buffers live;
    for (int i = 0; i < 30; ++i)
    {
        live.Buffer->SendData(Chunk(100 + i, i % 12 == 0));
        clock.Advance(40);
    }
    // Queued 1200 ms: the newest group started with the 25th chunk.
    EXPECT_EQ(live.Buffer->SkipToPresent(2000), S_FALSE);
    EXPECT_EQ(live.Buffer->SkipToPresent(500), S_OK);
    EXPECT_EQ(Param(live.Buffer, "DroppedCount"), 24u);
    ComPtr<IUnknown> first;
    ASSERT_EQ(live.Buffer->ReadData(0, &first), S_OK);
    ComPtr<IQELMediaData> data;
    first.As(data);
    LONG size = 0;
    data->get_BufferSize(&size);
    EXPECT_EQ(size, 124);
    EXPECT_EQ(live.Buffer->SkipToPresent(0), S_FALSE); // no group after the oldest
}

// The first sample of a stream that started again (a device that restarted) does not follow on:
// the reader gets it as a new generation, and restarts its decoding with it.
TEST(Buffer, AStreamThatStartsAgainIsANewGeneration)
{
    Buffers live;
    LONG before = 0, after = 0;
    live.Buffer->get_Generation(&before);
    live.Buffer->SendData(Chunk(100, true, true)); // the first ever: nothing to differ from
    live.Buffer->SendData(Chunk(100, false));
    live.Buffer->SendData(Chunk(100, true, true));
    ComPtr<IUnknown> object;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(live.Buffer->ReadData(0, &object), S_OK);
    live.Buffer->get_Generation(&after);
    EXPECT_EQ(after, before);
    ASSERT_EQ(live.Buffer->ReadData(0, &object), S_OK);
    live.Buffer->get_Generation(&after);
    EXPECT_EQ(after, before + 1);
}

// The bit rate of what the buffer takes, on the program's clock: none for the first second, then
// bytes per second since the first sample; a Clear starts the count again.
TEST(Buffer, BitRateOfWhatTheBufferTakes)
{
    WinKernel::FakeClock clock;
    ComObject<CPelliq>* buffer = nullptr;
    ComObject<CPelliq>::CreateInstance(&buffer);
    ComPtr<IUnknown> keep(buffer->GetUnknown());
    const auto BitRate = [buffer] {
        const VARIANT value = ParamValue(buffer, "BitRate");
        EXPECT_EQ(value.vt, VT_I4);
        return value.lVal;
    };
    VARIANT_BOOL ok = VARIANT_FALSE;
    buffer->Start(&ok);
    // Nothing taken yet, however long the buffer ran.
    clock.Advance(5000);
    EXPECT_EQ(BitRate(), 0);
    // 1000 bytes every 40 ms: 200000 bits a second.
    std::vector<BYTE> chunk(1000);
    const auto Feed = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            buffer->SendData(media::NewMediaData(chunk.data(), chunk.size(), 0.0));
            clock.Advance(40);
        }
    };
    Feed(20);
    EXPECT_EQ(BitRate(), 0);
    Feed(230);
    EXPECT_EQ(BitRate(), 200000);
    buffer->Clear();
    EXPECT_EQ(BitRate(), 0);
    buffer->Stop();
}
