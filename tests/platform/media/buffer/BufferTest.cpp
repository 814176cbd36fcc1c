// The buffer's queue between a capture thread and its reader: bounded in bytes, oldest dropped.
#include <gtest/gtest.h>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/core/MediaObjects.h"

#include <vector>

namespace
{
ULONGLONG Param(CPelliq* buffer, const char* name)
{
    VARIANT value;
    VariantInit(&value);
    BSTR key = com::StringToBstr(name);
    EXPECT_EQ(buffer->GetAdditionalParam(key, &value), S_OK);
    SysFreeString(key);
    return value.ullVal;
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
