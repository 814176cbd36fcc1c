/*
 * Stands in for a tuner control by answering IHestan4 calls from plain public fields, which a test
 * sets beforehand and reads afterwards. Calls that start an operation go through Request, which
 * logs them and marks FOperation busy; calls that are merely logged go through Note. Between
 * requests only get_operation winds the operation down, so a caller that waits without reading it
 * stays busy, unless BusyPolls was 0 and nothing held the operation when the request came. Locked
 * looks at the same FOperation, so what it notes depends on how far the polling has got.
 */
#pragma once
// A small tuner control for the wrapper's call-order tests: every request is logged by name and
// takes effect at once; `operation` then reads busy for BusyPolls reads (forever with Hang, and
// until the tick count reaches BusyUntil). The control hands out only the objects a test puts into
// Controls. A member that the real control serves under the lock its works hold, called while an
// operation runs, is noted in LockedWhileBusy. Used on one thread.

#include "tuner/IHestan4.h"
#include "win/Clock.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

class RecordingHestan4 final : public IHestan4
{
public:
    std::vector<std::string> Log;
    // Copied into the countdown by each request, so a change made while an operation runs counts
    // from the next request on.
    int BusyPolls = 0;
    // Freezes the countdown while true; once it is cleared, the reads left over from BusyPolls
    // still have to be made.
    bool Hang = false;
    // The default 0 holds nothing, since no unsigned tick count is below 0.
    ULONGLONG BusyUntil = 0;
    // With false, StartTuner still returns S_OK and runs its operation; the failure shows only in
    // Started. LastErrorCode is not touched and has to be set separately.
    bool StartSucceeds = true;
    LONG LastErrorCode = 0;
    LONG TunerType = TUNER_TYPE_DTV;
    bool Started = false;
    bool PreviewOn = false;
    bool RecordOn = false;
    BYTE PreviewMode = 0;
    std::string RecordFileName;
    // Raw pointers without a reference of their own: each object must outlive the calls that may
    // hand it out.
    std::map<LONG, IUnknown*> Controls; // not owned
    // Holds bare member names, without the argument that Log adds: "put_tunerNum" here,
    // "put_tunerNum 2" there.
    std::vector<std::string> LockedWhileBusy;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHestan4)
        {
            *ppv = static_cast<IHestan4*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --FRefs; } // lives on the test's stack
    // Counting starts at 0, not at the usual 1 of a new COM object, so the value is the number of
    // references callers still hold; 0 means every AddRef was matched.
    int References() const { return FRefs; }

    // IDispatch: not used by the wrapper.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // Requests.
    HRESULT STDMETHODCALLTYPE DetectTuners(LONG mask) override
    {
        return Request("DetectTuners " + std::to_string(mask));
    }
    HRESULT STDMETHODCALLTYPE ReleaseTuners() override { return Request("ReleaseTuners"); }
    HRESULT STDMETHODCALLTYPE StartTuner() override
    {
        // The flag changes before the operation is over, so get_tunerStarted can already report
        // true while `operation` still reads busy.
        Started = StartSucceeds;
        return Request("StartTuner");
    }
    HRESULT STDMETHODCALLTYPE StopTuner() override
    {
        // Stopping the tuner ends preview and recording with it; no separate StopPreview or
        // StopRecord entry appears in Log.
        Started = PreviewOn = RecordOn = false;
        return Request("StopTuner");
    }
    HRESULT STDMETHODCALLTYPE ApplyTunerSettings() override
    {
        Locked("ApplyTunerSettings");
        // Note instead of Request: applying settings is logged but leaves FOperation as it is, so
        // there is nothing to wait for afterwards.
        return Note("ApplyTunerSettings");
    }
    HRESULT STDMETHODCALLTYPE StartPreview(BYTE mode) override
    {
        // Without a started tuner the preview stays off, yet the call is logged and returns S_OK;
        // a test has to look at PreviewOn, not at the result.
        PreviewOn = Started;
        PreviewMode = mode;
        return Request("StartPreview " + std::to_string(mode));
    }
    HRESULT STDMETHODCALLTYPE StopPreview() override
    {
        PreviewOn = false;
        return Request("StopPreview");
    }
    HRESULT STDMETHODCALLTYPE PausePreview() override { return Request("PausePreview"); }
    HRESULT STDMETHODCALLTYPE ResumePreview() override { return Request("ResumePreview"); }
    HRESULT STDMETHODCALLTYPE get_previewMode(BYTE* pVal) override { return Out(pVal, PreviewMode); }
    HRESULT STDMETHODCALLTYPE StartRecord() override
    {
        RecordOn = Started;
        return Request("StartRecord");
    }
    HRESULT STDMETHODCALLTYPE StopRecord() override
    {
        RecordOn = false;
        return Request("StopRecord");
    }
    HRESULT STDMETHODCALLTYPE PauseRecord() override { return Request("PauseRecord"); }
    HRESULT STDMETHODCALLTYPE ResumeRecord() override { return Request("ResumeRecord"); }
    HRESULT STDMETHODCALLTYPE GetControlInterface(LONG type, IUnknown** out) override
    {
        if (!out)
            return E_POINTER;
        Log.push_back("GetControlInterface " + std::to_string(type));
        // The player and file controls may be fetched during an operation without being noted;
        // other types count as served under the lock.
        if (type != TUNER_CONTROL_VIDEO_PLAYER && type != TUNER_CONTROL_VIDEO_FILE)
            Locked("GetControlInterface");
        // An unregistered type gives S_OK with a null pointer, so callers must check the pointer
        // as well as the result.
        const auto found = Controls.find(type);
        *out = found == Controls.end() ? nullptr : found->second;
        // The caller gets a reference of its own and has to release it, as COM asks of returned
        // interfaces.
        if (*out)
            (*out)->AddRef();
        return S_OK;
    }

    // Properties.
    HRESULT STDMETHODCALLTYPE get_tunerCount(LONG* pVal) override
    {
        Locked("get_tunerCount");
        // Out deduces T from both arguments, so the value needs exactly the type the pointer
        // points to; hence LONG{1} rather than a plain 1.
        return Out(pVal, LONG{1});
    }
    HRESULT STDMETHODCALLTYPE get_tunerNum(LONG* pVal) override
    {
        Locked("get_tunerNum");
        return Out(pVal, LONG{0});
    }
    HRESULT STDMETHODCALLTYPE put_tunerNum(LONG v) override
    {
        Locked("put_tunerNum");
        // The number is logged but not kept: get_tunerNum goes on returning 0.
        return Note("put_tunerNum " + std::to_string(v));
    }
    HRESULT STDMETHODCALLTYPE get_tunerName(BSTR* pVal) override
    {
        Locked("get_tunerName");
        return Out(pVal, com::StringToBstr("Tuner"));
    }
    HRESULT STDMETHODCALLTYPE get_tunerType(LONG* pVal) override
    {
        Locked("get_tunerType");
        return Out(pVal, TunerType);
    }
    // The three state flags are read without Locked, so checking them during an operation leaves
    // no trace in LockedWhileBusy.
    HRESULT STDMETHODCALLTYPE get_tunerStarted(VARIANT_BOOL* pVal) override { return Bool(pVal, Started); }
    HRESULT STDMETHODCALLTYPE get_tunerPreviewOn(VARIANT_BOOL* pVal) override { return Bool(pVal, PreviewOn); }
    HRESULT STDMETHODCALLTYPE get_tunerRecordOn(VARIANT_BOOL* pVal) override { return Bool(pVal, RecordOn); }
    HRESULT STDMETHODCALLTYPE get_tunerInputCount(LONG* pVal) override
    {
        Locked("get_tunerInputCount");
        return Out(pVal, LONG{3});
    }
    HRESULT STDMETHODCALLTYPE get_tunerInputNum(LONG* pVal) override
    {
        Locked("get_tunerInputNum");
        return Out(pVal, LONG{0});
    }
    HRESULT STDMETHODCALLTYPE put_tunerInputNum(LONG v) override
    {
        Locked("put_tunerInputNum");
        return Note("put_tunerInputNum " + std::to_string(v));
    }
    HRESULT STDMETHODCALLTYPE get_tunerInputName(BSTR* pVal) override
    {
        Locked("get_tunerInputName");
        return Out(pVal, com::StringToBstr("Input 1"));
    }
    HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesInfoEnabled(VARIANT_BOOL* pVal) override
    {
        return Bool(pVal, false);
    }
    HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesCount(LONG* pVal) override { return Out(pVal, LONG{0}); }
    HRESULT STDMETHODCALLTYPE get_tunerSuccessFramesCount(LONG* pVal) override { return Out(pVal, LONG{0}); }
    HRESULT STDMETHODCALLTYPE get_appliedTunerNum(LONG* pVal) override
    {
        Locked("get_appliedTunerNum");
        return Out(pVal, LONG{0});
    }
    HRESULT STDMETHODCALLTYPE get_appliedTunerInputNum(LONG* pVal) override
    {
        Locked("get_appliedTunerInputNum");
        return Out(pVal, LONG{0});
    }
    HRESULT STDMETHODCALLTYPE put_recordFileName(BSTR v) override
    {
        Locked("put_recordFileName");
        RecordFileName = com::BstrToString(v);
        return Note("put_recordFileName " + RecordFileName);
    }
    HRESULT STDMETHODCALLTYPE get_recordFileName(BSTR* pVal) override
    {
        Locked("get_recordFileName");
        return Out(pVal, com::StringToBstr(RecordFileName));
    }
    HRESULT STDMETHODCALLTYPE get_logFileEnabled(VARIANT_BOOL* pVal) override { return Bool(pVal, false); }
    HRESULT STDMETHODCALLTYPE put_logFileEnabled(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_logFilePath(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_registryInfoSaveEnabled(VARIANT_BOOL* pVal) override { return Bool(pVal, false); }
    HRESULT STDMETHODCALLTYPE put_registryInfoSaveEnabled(VARIANT_BOOL) override { return S_OK; }
    // A null BSTR, which COM treats as an empty string.
    HRESULT STDMETHODCALLTYPE get_registryInfoKey(BSTR* pVal) override { return Out(pVal, BSTR{}); }
    HRESULT STDMETHODCALLTYPE put_registryInfoKey(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_operation(LONG* pVal) override
    {
        if (!pVal)
            return E_POINTER;
        // A call with a null pointer has already returned and is not counted.
        ++Polls;
        *pVal = FOperation;
        // The value is handed out before the countdown, so BusyPolls = 2 gives 1, 1, 0: the second
        // read clears FOperation and the third sees it. Held() is tested first, so held reads use
        // up none of the count. With BusyPolls = 0 and a hold that has ended, one more read is
        // busy, then the count falls to -1 and the operation ends.
        if (FOperation != 0 && !Held() && --FBusyLeft <= 0)
            FOperation = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pVal, BSTR* text) override
    {
        // Either pointer may be null; the text is always handed back as null, even with an error
        // code set.
        if (pVal)
            *pVal = LastErrorCode;
        if (text)
            *text = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTunerPropertyPage(IUnknown**, IUnknown**) override
    {
        Locked("GetTunerPropertyPage");
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE _OnTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR, VARIANT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR, VARIANT*) override
    {
        Locked("GetAdditionalParam");
        return E_INVALIDARG;
    }

    // Reads of `operation` so far.
    int Polls = 0;

private:
    // Does not check for a running operation: a second request simply restarts the countdown.
    HRESULT Request(const std::string& entry)
    {
        Log.push_back(entry);
        FOperation = 1;
        FBusyLeft = BusyPolls;
        // Without polls to wait for and without a hold, the operation is over before the request
        // returns, so the first read of `operation` gives 0.
        if (BusyPolls == 0 && !Held())
            FOperation = 0;
        return S_OK;
    }
    bool Held() const { return Hang || GetTickCount64() < BusyUntil; }
    // Must see FOperation as the caller left it, so members call it themselves instead of leaving
    // it to Request, which changes that field.
    void Locked(const char* member)
    {
        if (FOperation != 0)
            LockedWhileBusy.push_back(member);
    }
    HRESULT Note(const std::string& entry)
    {
        Log.push_back(entry);
        return S_OK;
    }
    template <class T>
    static HRESULT Out(T* p, T v)
    {
        if (!p)
            return E_POINTER;
        *p = v;
        return S_OK;
    }
    // COM's VARIANT_TRUE is -1, not 1, so a bool has to be translated rather than stored as it is.
    static HRESULT Bool(VARIANT_BOOL* p, bool v) { return Out(p, v ? VARIANT_TRUE : VARIANT_FALSE); }

    int FRefs = 0;
    LONG FOperation = 0;
    // Can drop below 0 after a hold, which is why get_operation compares with <= 0.
    int FBusyLeft = 0;
};
