#include "devices/CHestanWrapper.h"

#include "RecordingHestan4.h"
#include "media/buffer/QELPelliq.h"
#include "win/Clock.h"
#include "win/FakeClock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{
// A time-shift object of fixed time stamps.
class FixedTimeShift final : public IUVideoTimeShift
{
public:
    double Begin = 1000;
    double End = 61000;
    ULONG MaxTime = 30000;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IUVideoTimeShift)
        {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IUVideoTimeShift*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --FRefs; }
    HRESULT STDMETHODCALLTYPE set_StreamType(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE set_EncoderVideoFormat(IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE set_EncoderAudioFormat(IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE set_videoFormat(IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE set_audioFormat(IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE set_DumpDirectory(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_DumpDirectory(BSTR* folder) override
    {
        *folder = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE set_DumpMaxTime(ULONG ms) override
    {
        MaxTime = ms;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DumpMaxTime(ULONG* ms) override
    {
        *ms = MaxTime;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Start(VARIANT_BOOL*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetPlayForPlayer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetPauseForPlayer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_BeginTimeStamp(double* ms) override
    {
        *ms = Begin;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_EndTimeStamp(double* ms) override
    {
        *ms = End;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR, VARIANT*) override { return E_INVALIDARG; }

private:
    int FRefs = 0;
};

// The test clock, moved on in 20 ms steps by a thread of its own, so that waits of many seconds
// end in a moment; it starts just before the 32-bit tick count wraps.
class TickingClock
{
public:
    static constexpr ULONGLONG Start = 0xFFFFFFFFull - 1000;

    TickingClock()
        : FTicker([this] {
              while (!FStop)
              {
                  FClock.Advance(20);
                  std::this_thread::sleep_for(std::chrono::microseconds(50));
              }
          })
    {}
    ~TickingClock()
    {
        FStop = true;
        FTicker.join();
    }

private:
    WinKernel::FakeClock FClock{Start};
    std::atomic<bool> FStop{false};
    std::thread FTicker;
};

class HestanWrapperCallOrder : public ::testing::Test
{
protected:
    TickingClock Clock;
    RecordingHestan4 Control;
    FixedTimeShift TimeShift;
};

struct CallCase
{
    const char* Name;
    std::function<void(RecordingHestan4&, CHestanWrapper&)> Setup;
    std::function<void(CHestanWrapper&)> Act;
    std::vector<std::string> Calls;
};

TEST_F(HestanWrapperCallOrder, RequestsFollowTheControlsState)
{
    const auto Started = [](RecordingHestan4& C, CHestanWrapper&) { C.Started = true; };
    const auto Recording = [](RecordingHestan4& C, CHestanWrapper&) { C.Started = C.RecordOn = true; };
    const auto Timeshifting = [this](RecordingHestan4& C, CHestanWrapper& W) {
        C.Started = true;
        C.Controls[TUNER_CONTROL_TIMESHIFT] = &TimeShift;
        W.StartTimeshift();
        C.Log.clear();
    };
    const CallCase Cases[] = {
        {"preview of a tuner not started", nullptr, [](CHestanWrapper& W) { W.SetPreview(true); }, {}},
        {"preview on", Started, [](CHestanWrapper& W) { W.SetPreview(true); }, {"StartPreview 0"}},
        {"resume of a recording that does not run", nullptr, [](CHestanWrapper& W) { W.SetRecordPaused(false); }, {}},
        {"pause asked twice",
         Recording,
         [](CHestanWrapper& W) {
             W.SetRecordPaused(true);
             W.SetRecordPaused(true);
         },
         {"PauseRecord"}},
        {"record without a name", Recording, [](CHestanWrapper& W) { W.StartRecord(""); }, {"StopRecord"}},
        {"record",
         Started,
         [](CHestanWrapper& W) { W.StartRecord("a.mpg"); },
         {"put_recordFileName a.mpg", "StartRecord"}},
        {"tuner start with a stale error code",
         [](RecordingHestan4& C, CHestanWrapper&) { C.LastErrorCode = 1300; },
         [](CHestanWrapper& W) { W.StartTuner(); },
         {"StartTuner", "GetControlInterface 4", "GetControlInterface 5"}},
        {"tuner start that fails",
         [](RecordingHestan4& C, CHestanWrapper&) { C.StartSucceeds = false; },
         [](CHestanWrapper& W) { W.StartTuner(); },
         {"StartTuner"}},
        {"redetection",
         nullptr,
         [](CHestanWrapper& W) {
             W.tunerTypeMask = 31;
             W.RedetectTuners();
         },
         {"StopRecord", "StopPreview", "StopTuner", "ReleaseTuners", "DetectTuners 31"}},
        {"timeshift pause in time",
         Timeshifting,
         [](CHestanWrapper& W) { W.SetTimeshiftPaused(true); },
         {"PausePreview"}},
        {"timeshift pause that times out",
         Timeshifting,
         [](CHestanWrapper& W) {
             // The pause ends a second after the wait's limit: the resume follows once it has.
             static_cast<RecordingHestan4*>(W.Control())->BusyUntil = GetTickCount64() +
                                                                      CHestanWrapper::OperationTimeout + 1000;
             W.SetTimeshiftPaused(true);
         },
         {"PausePreview", "ResumePreview"}},
        {"timeshift pause whose tuner never answers",
         Timeshifting,
         [](CHestanWrapper& W) {
             // A request it would only drop (after holding its caller without messages) is not made.
             static_cast<RecordingHestan4*>(W.Control())->Hang = true;
             W.SetTimeshiftPaused(true);
             static_cast<RecordingHestan4*>(W.Control())->Hang = false;
         },
         {"PausePreview"}},
        {"timeshift stop",
         Timeshifting,
         [](CHestanWrapper& W) { W.StopTimeshift(); },
         {"StopPreview", "StartPreview 0"}},
    };
    for (const CallCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        RecordingHestan4 Fresh;
        Fresh.BusyPolls = 3;
        {
            CHestanWrapper Wrapper(&Fresh);
            ASSERT_EQ(Fresh.Log, std::vector<std::string>{"DetectTuners 0"});
            Fresh.Log.clear();
            if (Case.Setup)
                Case.Setup(Fresh, Wrapper);
            Case.Act(Wrapper);
            EXPECT_EQ(Fresh.Log, Case.Calls);
            Fresh.Log.clear();
        }
        // The wrapper lets go of the control last of all, after its threads were told to end.
        const std::vector<std::string> Shutdown = {"StopRecord", "StopPreview", "StopTuner", "ReleaseTuners"};
        EXPECT_EQ(Fresh.Log, Shutdown);
        EXPECT_EQ(Fresh.References(), 0);
    }
}

TEST_F(HestanWrapperCallOrder, AWaitLasts40SecondsAcrossThe32BitWrap)
{
    CHestanWrapper Wrapper(&Control);
    Control.Hang = true;
    Control.StopPreview();
    const ULONGLONG Before = GetTickCount64();
    EXPECT_FALSE(Wrapper.WaitOperation(CHestanWrapper::OperationTimeout));
    const ULONGLONG Waited = GetTickCount64() - Before;
    EXPECT_GE(Waited, 40000u);
    EXPECT_LT(Waited, 41000u);
    EXPECT_GT(Control.Polls, 100); // polled in 20 ms steps, not once
    Control.Hang = false;
}

// A close begun while a wait runs (10 s into it) ends that wait 4 s later, and every wait after it
// at once: the control, still busy, is left to itself. Nothing more is asked of it, not even at the
// wrapper's end, and it is never let go, since its work still runs.
TEST_F(HestanWrapperCallOrder, AControlThatDoesNotAnswerDuringACloseIsLeftToItself)
{
    // Kept by the wrapper for the life of the process.
    auto* Stuck = new RecordingHestan4;
    {
        CHestanWrapper Wrapper(Stuck);
        Stuck->Started = true;
        Stuck->Hang = true;
        Stuck->StopPreview();
        Stuck->Log.clear();
        const ULONGLONG Before = GetTickCount64();
        std::thread Closer([&] {
            while (GetTickCount64() < Before + 10000)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            Wrapper.BeginClose();
        });
        EXPECT_FALSE(Wrapper.WaitOperation(CHestanWrapper::OperationTimeout));
        Closer.join();
        const ULONGLONG Waited = GetTickCount64() - Before;
        EXPECT_GE(Waited, 10000u + CHestanWrapper::CloseWaitLimitMs);
        // Ended by the close, not by the operation's own limit. (The test clock runs hundreds of
        // times faster than the wall clock, so a bound closer to the close's limit would count a
        // thread kept from the core for a few milliseconds.)
        EXPECT_LT(Waited, CHestanWrapper::OperationTimeout);
        EXPECT_TRUE(Wrapper.Abandoned());
        const int Polls = Stuck->Polls;
        Wrapper.StopTuner();
        EXPECT_FALSE(Wrapper.WaitOperation(CHestanWrapper::OperationTimeout));
        EXPECT_EQ(Stuck->Polls, Polls) << "a wait after the control was left to itself asked it again";
    }
    EXPECT_TRUE(Stuck->Log.empty()) << Stuck->Log.front();
    EXPECT_GT(Stuck->References(), 0);
}

// During a close, a control that answers in time is stopped and let go as always.
TEST_F(HestanWrapperCallOrder, AControlThatAnswersDuringACloseIsStoppedAndLetGo)
{
    // Busy at the first look after each request and done at the next: an answer in time however
    // long the machine keeps the wait from the core (the test clock runs on meanwhile).
    Control.BusyPolls = 1;
    {
        CHestanWrapper Wrapper(&Control);
        Wrapper.BeginClose();
        Control.Log.clear();
    }
    EXPECT_EQ(Control.Log, (std::vector<std::string>{"StopRecord", "StopPreview", "StopTuner", "ReleaseTuners"}));
    EXPECT_EQ(Control.References(), 0);
}

// The close's waits share its seconds: once the close began, requests made one after another, each
// of which the control answers within a wait's own limit (about 3 s), do not each get that limit
// anew. Those still busy 4 s after the close's start are left to the control, which is asked nothing
// more, also at the wrapper's end, and is never let go.
TEST_F(HestanWrapperCallOrder, TheWaitsOfACloseEndTogetherFourSecondsAfterItsStart)
{
    // Kept by the wrapper for the life of the process once left to itself.
    auto* Slow = new RecordingHestan4;
    {
        CHestanWrapper Wrapper(Slow);
        Slow->Started = true;
        Slow->PreviewOn = true;
        Slow->BusyPolls = 150; // the wait's 20 ms steps: about 3 s
        Slow->Log.clear();
        Wrapper.BeginClose();
        Wrapper.SetPreview(false);
        Wrapper.StopTuner();
        Wrapper.StopTuner();
        EXPECT_TRUE(Wrapper.Abandoned());
    }
    // The clock may run on while the test's thread is kept from the core: one request, or two.
    ASSERT_FALSE(Slow->Log.empty());
    EXPECT_LE(Slow->Log.size(), 2u) << Slow->Log.back();
    EXPECT_GT(Slow->References(), 0);
}

// A work that does not end holds the control's lock, which every member that reads its tuner list,
// its record file name or its servers takes: none of them is called then. A question is answered
// with what the control said when last asked (the tuner it named before its work), a look-up with
// nothing, and a write or a look-up the program goes on with waits as a request does and is not
// made.
TEST_F(HestanWrapperCallOrder, NoMemberUnderTheControlsLockIsCalledWhileItsWorkRuns)
{
    CHestanWrapper Wrapper(&Control);
    Control.Started = true;
    Control.TunerType = TUNER_TYPE_DTV;
    Wrapper.StartRecord("Movie_00000.mpg");
    EXPECT_EQ(Wrapper.GetTunerName(), "Tuner");
    EXPECT_EQ(Wrapper.GetTunerTypeWord(), TUNER_TYPE_DTV);
    EXPECT_EQ(Wrapper.GetTunerCount(), 1);
    Control.Hang = true;
    Control.StopRecord();
    Control.TunerType = TUNER_TYPE_ATV;
    Control.Log.clear();
    EXPECT_EQ(Wrapper.GetRecordFileName(), "Movie_00000.mpg");
    EXPECT_EQ(Wrapper.GetTunerName(), "Tuner");
    EXPECT_EQ(Wrapper.GetTunerType(), TUNER_TYPE_DTV);
    EXPECT_EQ(Wrapper.GetTunerTypeWord(), TUNER_TYPE_DTV);
    EXPECT_EQ(Wrapper.GetTunerCount(), 1);
    EXPECT_EQ(Wrapper.GetTunerNum(), 0);
    EXPECT_EQ(Wrapper.GetTunerInputCount(), 0);
    EXPECT_FALSE(Wrapper.PreviewOffered());
    const ULONGLONG Before = GetTickCount64();
    Wrapper.SetTunerNum(1);
    EXPECT_GE(GetTickCount64() - Before, CHestanWrapper::OperationTimeout);
    EXPECT_EQ(Wrapper.CreateATVWrapper(), nullptr);
    EXPECT_EQ(Wrapper.ApplyTunerSettings(), E_PENDING);
    Wrapper.SetTimeshiftBufferPath("/tmp");
    EXPECT_TRUE(Control.Log.empty()) << Control.Log.front();
    EXPECT_TRUE(Control.LockedWhileBusy.empty()) << Control.LockedWhileBusy.front();
    Control.Hang = false;
}

TEST_F(HestanWrapperCallOrder, ServerWrappersNeedAStartedTunerOfTheirKind)
{
    CHestanWrapper Wrapper(&Control);
    Control.TunerType = TUNER_TYPE_DTV;
    EXPECT_EQ(Wrapper.CreateDTVWrapper(), nullptr); // not started
    Control.Started = true;
    Control.TunerType = TUNER_TYPE_ATV;
    Control.Log.clear();
    EXPECT_EQ(Wrapper.CreateDTVWrapper(), nullptr);
    EXPECT_TRUE(Control.Log.empty());
    EXPECT_EQ(Wrapper.CreateATVWrapper(), nullptr); // the control hands out no server
    Control.TunerType = TUNER_TYPE_DTV;
    EXPECT_EQ(Wrapper.CreateATVWrapper(), nullptr);
}

TEST_F(HestanWrapperCallOrder, TimeshiftWindowIsCutToTheMaximumTime)
{
    CHestanWrapper Wrapper(&Control);
    double Begin = -1, End = -1, Current = -1;
    Wrapper.GetTimeshiftWindow(Begin, End, Current);
    EXPECT_EQ(Begin, 0); // no timeshift
    Control.Started = true;
    Control.Controls[TUNER_CONTROL_TIMESHIFT] = &TimeShift;
    Wrapper.StartTimeshift();
    Wrapper.GetTimeshiftWindow(Begin, End, Current);
    EXPECT_EQ(Begin, 31000);
    EXPECT_EQ(End, 61000);
    Wrapper.SetTimeshiftMaxTime(90000);
    Wrapper.GetTimeshiftWindow(Begin, End, Current);
    EXPECT_EQ(Begin, 1000);
    Wrapper.StopTimeshift();
    Control.Controls.clear();
}
} // namespace
