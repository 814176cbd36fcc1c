// The buffer's queue between a capture thread and its reader: bounded in bytes, oldest dropped.
#include <gtest/gtest.h>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/core/MediaObjects.h"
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
