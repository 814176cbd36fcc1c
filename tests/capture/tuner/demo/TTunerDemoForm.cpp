/*
 * Lays out the tuner control with its lists and buttons and turns what the user does into queued
 * steps. Clicks and channel changes go through Queue, and a timer calls OnPoll, which runs one
 * step at a time while the control is idle, so a long request such as StartTuner ends before the
 * next begins. Tune picks analog tuning or TuneService by the type of the selected tuner, and
 * FChoicesDigital records which kind of entries the channel box holds.
 */
#include "TTunerDemoForm.h"

#include "DigitalTuning.h"
#include "analog/IVantorATV.h"
#include "com/Bstr.h"
#include "media/buffer/QELPelliq.h"
#include "media/player/QELKessar.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TLabel.h"
#include "vcl/TListBox.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/SystemPaths.h"

#include <cstdio>

namespace
{
// The channels of the analog stations on the simulated air (Germany, country code 83).
constexpr ULONG DemoCountry = 83;
// The row in the channel box is the index here: row 1 tunes channel 27. Tune relies on the box and
// this array having the same order and length.
constexpr LONG DemoChannels[] = {5, 27};

// The form is both owner and parent of the new control, so callers keep a plain pointer and delete
// nothing.
template <class T>
T* Place(TTunerDemoForm* Form, int Left, int Top, int Width, int Height)
{
    auto* Control = new T(Form);
    Control->SetParent(Form);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

// Empty when the control hands out nothing for Type or the object lacks interface I, so callers
// test the result before use.
template <class I>
ComPtr<I> Controlled(IHestan4* Control, LONG Type)
{
    ComPtr<IUnknown> Object;
    ComPtr<I> Typed;
    if (SUCCEEDED(Control->GetControlInterface(Type, &Object)) && Object)
        Object.As(Typed);
    return Typed;
}
} // namespace

TTunerDemoForm::TTunerDemoForm(TComponent* AOwner, const std::string& WorkFolder)
    : TForm(AOwner), FWorkFolder(WorkFolder)
{
    SetCaption("Tuner demo");
    SetBorderStyle(bsSingle);
    SetBounds(80, 60, 100, 100);
    SetClientWidth(560);
    SetClientHeight(300);

    FTuner = Place<TCHestan4>(this, 230, 10, 320, 240);
    FTuners = Place<TListBox>(this, 10, 10, 210, 110);
    FTuners->OnClick = [this](TObject*) {
        // The row is read at the click, not when the step runs, because FillTunerList may have
        // rebuilt the list by then.
        const int Index = FTuners->ItemIndex();
        Queue([this, Index] {
            if (Index >= 0)
                FTuner->DefaultInterface()->put_tunerNum(Index);
        });
    };
    FChannels = Place<TComboBox>(this, 10, 126, 210, 22);
    for (LONG Channel : DemoChannels)
        FChannels->Items()->Add("Channel " + std::to_string(Channel));
    FChannels->SetItemIndex(0);
    FChannels->OnChange = [this](TObject*) {
        // A channel change: StopPreview, channelNum (analog) or the service (digital),
        // StartPreview.
        const bool Previewing = [this] {
            VARIANT_BOOL On = VARIANT_FALSE;
            FTuner->DefaultInterface()->get_tunerPreviewOn(&On);
            return On != VARIANT_FALSE;
        }();
        // Previewing was read once, before anything is queued, so the stop and the start are
        // queued as a pair or not at all.
        if (Previewing)
            Queue([this] { FTuner->DefaultInterface()->StopPreview(); });
        Queue([this] { Tune(); });
        if (Previewing)
            Queue([this] { FTuner->DefaultInterface()->StartPreview(0); });
    };

    struct Command
    {
        const char* Caption;
        std::function<void()> Step;
    };
    const Command Commands[] = {
        {"Start tuner", [this] { FTuner->DefaultInterface()->StartTuner(); }},
        {"Stop tuner", [this] { FTuner->DefaultInterface()->StopTuner(); }},
        {"Live", [this] { FTuner->DefaultInterface()->StartPreview(0); }},
        {"Time shift",
         [this] {
             if (ComPtr<IUVideoTimeShift> Shift = Controlled<IUVideoTimeShift>(FTuner->DefaultInterface(),
                                                                               TUNER_CONTROL_TIMESHIFT))
             {
                 BSTR Folder = com::StringToBstr(FWorkFolder + "/timeshift");
                 Shift->set_DumpDirectory(Folder);
                 SysFreeString(Folder);
             }
             FTuner->DefaultInterface()->StartPreview(TUNER_PREVIEW_TIMESHIFT);
         }},
        {"Stop preview", [this] { FTuner->DefaultInterface()->StopPreview(); }},
        {"Pause", [this] { FTuner->DefaultInterface()->PausePreview(); }},
        {"Resume", [this] { FTuner->DefaultInterface()->ResumePreview(); }},
        {"Record",
         [this] {
             BSTR Name = com::StringToBstr(FWorkFolder + "/tuner_demo.mpg");
             FTuner->DefaultInterface()->put_recordFileName(Name);
             SysFreeString(Name);
             FTuner->DefaultInterface()->StartRecord();
         }},
        {"Stop record", [this] { FTuner->DefaultInterface()->StopRecord(); }},
    };
    int Index = 0;
    for (const Command& C : Commands)
    {
        // Two columns 106 apart and rows 26 apart: Index 3, the time shift button, lands at left
        // 116, top 180.
        auto* Button = Place<TButton>(this, 10 + (Index % 2) * 106, 154 + (Index / 2) * 26, 104, 24);
        Button->SetCaption(C.Caption);
        // Copied, since Commands ends with the constructor while the click handler lives on.
        std::function<void()> Step = C.Step;
        Button->OnClick = [this, Step](TObject*) { Queue(Step); };
        ++Index;
    }
    FStatus = Place<TLabel>(this, 230, 262, 320, 20);

    FTuner->OnError = [](TObject*, long Number, const String& Text) {
        // Also on the control's operation thread: written out, no control touched.
        std::fprintf(stderr, "tuner error %ld %s\n", Number, Text.c_str());
    };
    FTuner->OnTunerArrived = [this](TObject*, long, long, const String& Name) {
        Status("arrived: " + Name);
        FillTunerList();
    };
    FTuner->OnTunerRemoved = [this](TObject*, long Position) {
        Status("removed: #" + std::to_string(Position));
        FillTunerList();
    };

    FPoll = new TTimer(this);
    FPoll->SetInterval(20);
    FPoll->SetOnTimer([this](TObject* Sender) { OnPoll(Sender); });
}

TTunerDemoForm::~TTunerDemoForm() = default;

void TTunerDemoForm::Queue(std::function<void()> Step)
{
    FSteps.push_back(std::move(Step));
}

void TTunerDemoForm::OnPoll(TObject*)
{
    LONG Operation = 0;
    FTuner->DefaultInterface()->get_operation(&Operation);
    if (Operation != TUNER_OP_NONE || FSteps.empty())
        return;
    // Moved out and popped before the call, so the step stays valid even if it changes FSteps
    // while it runs.
    std::function<void()> Step = std::move(FSteps.front());
    FSteps.pop_front();
    Step();
}

// Name and type are read from the selected tuner, so the loop selects each in turn and the former
// choice is put back at the end. If that position is gone, tuner 0 is taken: with Current 2 and
// Count 2 the selection becomes 0.
void TTunerDemoForm::FillTunerList()
{
    IHestan4* Control = FTuner->DefaultInterface();
    LONG Current = 0, Count = 0;
    Control->get_tunerNum(&Current);
    Control->get_tunerCount(&Count);
    FTuners->Items()->Clear();
    for (LONG i = 0; i < Count; ++i)
    {
        Control->put_tunerNum(i);
        LONG Type = 0;
        Control->get_tunerType(&Type);
        BSTR Name = nullptr;
        Control->get_tunerName(&Name);
        FTuners->Items()->Add(std::string(Type == TUNER_TYPE_ATV ? "ATV - " : "DTV - ") + com::BstrToString(Name));
        SysFreeString(Name);
    }
    if (Count > 0)
    {
        Control->put_tunerNum(Current < Count ? Current : 0);
        FTuners->SetItemIndex(Current < Count ? Current : 0);
    }
}

void TTunerDemoForm::Tune()
{
    IHestan4* Control = FTuner->DefaultInterface();
    LONG Type = 0;
    Control->get_tunerType(&Type);
    if (Type == TUNER_TYPE_DTV)
        return TuneService();
    if (Type != TUNER_TYPE_ATV)
        return;
    // The box still holds service names from a digital tuner, so the analog channels replace them
    // and the choice starts again at channel 5.
    if (FChoicesDigital)
    {
        FChoicesDigital = false;
        FChannels->Items()->Clear();
        for (LONG Channel : DemoChannels)
            FChannels->Items()->Add("Channel " + std::to_string(Channel));
        FChannels->SetItemIndex(0);
    }
    ComPtr<IVantorATV> Tuning = Controlled<IVantorATV>(Control, TUNER_CONTROL_ATV_SERVER);
    if (!Tuning)
        return;
    const int Choice = FChannels->ItemIndex() >= 0 ? FChannels->ItemIndex() : 0;
    // The country is set before ApplyTunerSettings and the channel after it, the same order as in
    // HostedRig::StartAnalog.
    Tuning->put_countryCodeNum(DemoCountry);
    Control->ApplyTunerSettings();
    Tuning->put_channelNum(DemoChannels[Choice]);
    Status("channel " + std::to_string(DemoChannels[Choice]));
}

void TTunerDemoForm::TuneService()
{
    // A DVB-T tuner: the first network of the installation's description file, tuned once; the
    // combo box then lists its services and chooses the previewed and recorded one.
    IHestan4* Control = FTuner->DefaultInterface();
    ComPtr<IUnknown> Stream;
    Control->GetControlInterface(TUNER_CONTROL_TS_CONTROL, &Stream);
    // Tuning is skipped only when the box already lists services and the stream still knows some;
    // a new choice then just switches the service. A stream that knows none yet, as before a
    // tuning, comes through here even if the box shows another tuner's services.
    if (!FChoicesDigital || tuner_demo::ServiceCount(Stream.Get()) == 0)
    {
        ComPtr<IUnknown> Server;
        Control->GetControlInterface(TUNER_CONTROL_DTV_SERVER, &Server);
        if (!tuner_demo::ChooseDvbtNetwork(Server.Get(), SystemPaths::AppFolder() + "/DVBT_networks.xml", 0))
        {
            Status("no DVB-T network file or not a DVB-T tuner");
            return;
        }
        Control->ApplyTunerSettings();
        // Asked for again, so that the count and the names come from the stream control as it
        // stands after the tuning.
        Control->GetControlInterface(TUNER_CONTROL_TS_CONTROL, &Stream);
        // Set even if no service turns up; a count of 0 makes the next call tune again.
        FChoicesDigital = true;
        FChannels->Items()->Clear();
        const LONG Count = tuner_demo::ServiceCount(Stream.Get());
        for (LONG i = 0; i < Count; ++i)
            FChannels->Items()->Add(tuner_demo::ServiceName(Stream.Get(), i));
        FChannels->SetItemIndex(Count > 0 ? 0 : -1);
    }
    const int Choice = FChannels->ItemIndex() >= 0 ? FChannels->ItemIndex() : 0;
    if (tuner_demo::SelectService(Stream.Get(), Choice))
        Status("service " + FChannels->Items()->Strings(Choice));
    else
        Status("no service to show");
}

void TTunerDemoForm::Status(const std::string& Text)
{
    FStatus->SetCaption(Text);
}

// Only queues the steps and returns; OnPoll runs them later, one by one as the control falls idle.
// FillTunerList comes after the detection, and StartTuner then acts on the tuner it leaves
// selected.
void TTunerDemoForm::StartFirstTuner()
{
    Queue([this] { FTuner->DefaultInterface()->DetectTuners(31); });
    Queue([this] { FillTunerList(); });
    Queue([this] { FTuner->DefaultInterface()->StartTuner(); });
    Queue([this] { Tune(); });
    Queue([this] { FTuner->DefaultInterface()->StartPreview(0); });
}

// False also while the control has no player to hand out, so it can be polled from the start.
bool TTunerDemoForm::HasPicture() const
{
    ComPtr<IKessarCore> Player = Controlled<IKessarCore>(FTuner->DefaultInterface(), TUNER_CONTROL_VIDEO_PLAYER);
    LONG Has = 0;
    if (Player)
        Player->HasVideoFrame(&Has);
    return Has != 0;
}

// The polling stops and the waiting steps are dropped first, so that none of them reaches the
// control after ReleaseTuners.
void TTunerDemoForm::Shutdown()
{
    FPoll->SetEnabled(false);
    FSteps.clear();
    FTuner->DefaultInterface()->ReleaseTuners();
}
