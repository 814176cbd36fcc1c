// The sample grabber's hand-shake, driven the way the capture threads drive it: wait for ready,
// reset it, take the sample, release it, signal done.
#include <gtest/gtest.h>

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/grabber/CSkelly.h"
#include "win/Synch.h"

#include <thread>
#include <vector>

namespace
{
// A sample that is no more than its bytes: the pointer and both lengths come from Bytes, so size
// and actual length always agree. Times and the setters are refused with E_NOTIMPL, so code under
// test can rely on the data and its length alone.
class TestSample : public ComObjectRoot, public IMediaSample
{
public:
    using Interfaces = InterfaceList<IMediaSample>;
    std::vector<BYTE> Bytes;

    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override
    {
        *buffer = Bytes.data();
        return S_OK;
    }
    LONG STDMETHODCALLTYPE GetSize() override { return static_cast<LONG>(Bytes.size()); }
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsPreroll() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL) override { return E_NOTIMPL; }
    LONG STDMETHODCALLTYPE GetActualDataLength() override { return static_cast<LONG>(Bytes.size()); }
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** type) override
    {
        *type = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
};

// The raw pointer serves only to fill the bytes. The reference that keeps the sample alive is the
// one QueryInterface puts into result, and it passes to the caller.
ComPtr<IMediaSample> MakeSample(BYTE first, std::size_t size)
{
    ComObject<TestSample>* sample = nullptr;
    ComObject<TestSample>::CreateInstance(&sample);
    // Every byte has the same value, so the consumer can tell samples apart by data[0]; size must
    // be at least 1 for that read.
    sample->Bytes.assign(size, first);
    ComPtr<IMediaSample> result;
    sample->QueryInterface(IID_PPV_ARGS(&result));
    return result;
}
} // namespace

TEST(SampleGrabber, SamplesReachTheConsumerOneByOneInOrder)
{
    ComObject<CSkelly>* grabber = nullptr;
    ASSERT_EQ(ComObject<CSkelly>::CreateInstance(&grabber), S_OK);
    // Holds a reference for the whole test, since the raw grabber pointer is used by both threads.
    ComPtr<IUnknown> keep(grabber->GetUnknown());
    HANDLE done = nullptr, ready = nullptr;
    ASSERT_EQ(grabber->GetEvents(&done, &ready), S_OK);

    struct Got
    {
        LONG Stream;
        BYTE First;
        LONG Length;
    };
    // Only the consumer thread touches this until join, after which the test thread reads it, so
    // it needs no lock.
    std::vector<Got> got;
    std::thread consumer([&] {
        while (got.size() < 3)
        {
            if (WaitForSingleObject(ready, 2000) == WAIT_OBJECT_0)
            {
                // Reset before done is signalled: once done is set the next sample may arrive, and
                // a later reset would wipe out its ready signal.
                ResetEvent(ready);
                LONG stream = -1;
                IMediaSample* sample = nullptr;
                if (grabber->GetSample(&stream, &sample) == S_OK && sample)
                {
                    BYTE* data = nullptr;
                    sample->GetPointer(&data);
                    got.push_back({stream, data[0], sample->GetActualDataLength()});
                    // The reference handed out by GetSample is the consumer's to release, and it
                    // goes before done tells the other side to carry on.
                    sample->Release();
                }
            }
            SetEvent(done);
        }
    });
    // Streams 1, 2, 1 and lengths 100, 50, 188 differ, so a lost, repeated or swapped sample shows
    // in got.
    EXPECT_TRUE(grabber->Deliver(MakeSample(1, 100), 1, 2000));
    EXPECT_TRUE(grabber->Deliver(MakeSample(2, 50), 2, 2000));
    EXPECT_TRUE(grabber->Deliver(MakeSample(3, 188), 1, 2000));
    consumer.join();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Stream, 1);
    EXPECT_EQ(got[0].First, 1);
    EXPECT_EQ(got[0].Length, 100);
    EXPECT_EQ(got[1].Stream, 2);
    EXPECT_EQ(got[1].First, 2);
    EXPECT_EQ(got[2].First, 3);
    EXPECT_EQ(got[2].Length, 188);

    // Nobody takes it: the sample is withdrawn after the time-out and nothing is in hand.
    EXPECT_FALSE(grabber->Deliver(MakeSample(4, 10), 1, 30));
    LONG stream = -1;
    // Starts as a non-null dummy, and stream as -1, so the checks prove that GetSample overwrites
    // both even when it has nothing to give.
    IMediaSample* sample = reinterpret_cast<IMediaSample*>(1);
    EXPECT_EQ(grabber->GetSample(&stream, &sample), S_FALSE);
    EXPECT_EQ(sample, nullptr);
    EXPECT_EQ(stream, 0);
}
