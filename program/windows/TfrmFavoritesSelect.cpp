// The favourites window's channel selection: the one road of every channel change
// (SelectFavoriteChannel, which a recording or a time shift holds), the request that waits for a
// running selection, GoToChannel with its codes and typed channel numbers, and the list click
// passed on late by the list extension.

#include "windows/TfrmFavorites.h"

#include "analog/IVantorATV.h"
#include "core/AppActions.h"
#include "core/AppConstants.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagTVChannel.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/CListViewExtension.h"
#include "vcl/Exception.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TTimer.h"
#include "vcl/TTrayIcon.h"
#include "win/Clock.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmScreen.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace
{
// The retry period of a selection that waits for a running one, ms.
constexpr unsigned SelectRetryInterval = 50;
// How long a typed number waits for its next digit, ms.
constexpr unsigned TypedDigitWait = 1000;
// Digits typed this soon after a number was completed are ignored, ms.
constexpr std::uint32_t TypedEntryGuard = 2000;
// The codes of GoToChannel that are not positions.
constexpr int CodePrevious = -255;
constexpr int CodeNext = -254;
constexpr int CodeBack = -253;

TAppActions* SelectActions()
{
    return AppDataModule ? AppDataModule->Actions : nullptr;
}

void SelectLog(const String& Line)
{
    if (AppDataModule)
        AppDataModule->WriteLog(Line);
}

int ItemDataNumber(TListItem* Item)
{
    return Item ? static_cast<int>(reinterpret_cast<std::intptr_t>(Item->Data())) : 0;
}

// Sets stChannelSelecting and stBusy for its lifetime: cleared on every way out of a selection,
// an error included.
class TSelectingStates
{
public:
    explicit TSelectingStates(TAppActions* Actions) : FActions(Actions)
    {
        if (FActions)
        {
            FActions->IncludeState(stChannelSelecting);
            FActions->IncludeState(stBusy);
        }
    }
    ~TSelectingStates()
    {
        if (FActions)
        {
            FActions->ExcludeState(stBusy, true);
            FActions->ExcludeState(stChannelSelecting, true);
        }
    }
    TSelectingStates(const TSelectingStates&) = delete;
    TSelectingStates& operator=(const TSelectingStates&) = delete;

private:
    TAppActions* FActions;
};
} // namespace

void TfrmFavorites::ShowChannelName(const String& Name, bool Visible)
{
    if (frmControl && frmControl->lblChannelName)
    {
        if (Visible)
        {
            frmControl->lblChannelName->SetCaption(Name);
            frmControl->lblChannelName->SetVisible(true);
            frmControl->lblChannelName->BringToFront();
        }
        else
            frmControl->lblChannelName->SetVisible(false);
    }
    if (frmScreen)
        frmScreen->SetScreenBarChannelName(Visible ? Name : String());
    if (frmScreen && frmScreen->TrayIcon)
        frmScreen->TrayIcon->SetHint(Visible ? String(AppConstants::ApplicationTitle) + " - " + Name
                                             : String(AppConstants::ApplicationTitle));
}

bool TfrmFavorites::SelectFavoriteChannel(int Position, bool SelectItem)
{
    return StartSelection(Position, SelectItem) == TSelectStart::Tuned;
}

TfrmFavorites::TSelectStart TfrmFavorites::StartSelection(int Position, bool SelectItem)
{
    ChannelSelectTimer->SetEnabled(false);
    TAppActions* Actions = SelectActions();
    if (Actions && (Actions->HasState(stRecording) || Actions->HasState(stTimeshift)))
    {
        // A recording or a time shift holds the channel it runs on, whichever way the change was
        // asked for (keys, typed numbers, the channel menu, the list, the scheduler, a request
        // that waited): the tuner, the list and the channel name stay, and a list that moved its
        // selection by itself (a click, an arrow key) is put back on the channel shown.
        PendingIndex = -1;
        SelectItemQuietly(ItemOfNumber(CurrentItem));
        SelectLog("fv: channel change refused while recording or in time shift");
        return TSelectStart::Refused;
    }
    if (Actions && Actions->HasState(stChannelSelecting))
    {
        // Another selection runs: this one follows it, unless a later request replaces it.
        PendingIndex = Position;
        PendingSelectItem = SelectItem;
        ChannelSelectTimer->SetInterval(SelectRetryInterval);
        ChannelSelectTimer->SetEnabled(true);
        return TSelectStart::Waiting;
    }
    PendingIndex = -1;
    const TSelectingStates States(Actions);
    if (Position < 0 || Position >= lvChannels->Items()->Count())
    {
        SelectLog("fv: channel index is not valid");
        ShowChannelName(String(), false);
        return TSelectStart::Failed;
    }
    return RunSelection(Position, SelectItem) ? TSelectStart::Tuned : TSelectStart::Failed;
}

TListItem* TfrmFavorites::ItemOfNumber(int Number)
{
    TListItems* Items = lvChannels->Items();
    for (int I = 0; Number > 0 && I < Items->Count(); ++I)
        if (ItemDataNumber(Items->Item(I)) == Number)
            return Items->Item(I);
    return nullptr;
}

void TfrmFavorites::SelectItemQuietly(TListItem* Item)
{
    if (!Item || (Item->Selected() && Item->Focused()))
        return;
    // Selected from code: the list's click path must not run for it.
    const TLVSelectItemEvent Handler = lvChannels->OnSelectItem;
    lvChannels->OnSelectItem = TLVSelectItemEvent();
    Item->SetSelected(true);
    Item->SetFocused(true);
    lvChannels->OnSelectItem = Handler;
}

bool TfrmFavorites::RunSelection(int Position, bool SelectItem)
{
    TListItem* Item = lvChannels->Items()->Item(Position);
    PreviousItem = CurrentItem;
    CurrentItem = ItemDataNumber(Item);
    if (SelectItem)
        SelectItemQuietly(Item);
    _tagChannel* Channel = ItemChannel(Item);
    if (!Channel)
        return false;
    CEventsManager* Events = AppDataModule ? AppDataModule->EventsManager.get() : nullptr;
    // The bus carries integers: the receivers read the changed channel as the selected favourite.
    if (Events)
        Events->FireEvent(evChannelChange, ekChannelChanging, 0);
    SelectLog("fv: start " + std::to_string(Position) + " channel select");
    bool Result = true;
    if (AnalogWrapper && dynamic_cast<_tagTVChannel*>(Channel))
        TuneAnalog(Channel);
    if (DigitalWrapper)
        Result = TuneDigital(Channel);
    SelectLog("fv: select channel finished");
    if (Events)
        Events->FireEvent(evChannelChange, ekChannelChanged, 0);
    ShowChannelName(Channel->name, true);
    return Result;
}

void TfrmFavorites::TuneAnalog(_tagChannel* Record)
{
    auto* Channel = static_cast<_tagTVChannel*>(Record);
    CATVControlWrapper& Analog = *AnalogWrapper;
    IVantorATV* Server = Analog.Server();
    if (!Server)
        return;
    ULONG Country = 0, Standard = 0;
    bool Changed = Analog.GetAppliedTunerInputNum() != Channel->input;
    if (!Changed)
    {
        Server->get_appliedCountryCodeNum(&Country);
        Changed = static_cast<std::int32_t>(Country) != Channel->country;
    }
    if (!Changed)
    {
        Server->get_appliedVideoStandardNum(&Standard);
        Changed = static_cast<std::int32_t>(Standard) != Channel->videostandard;
    }
    if (!Changed)
        Changed = Analog.GetTunerInputMode() != Channel->videosource;
    const __tagDeviceInfo* Device = AppDataModule ? &AppDataModule->DeviceInfo : nullptr;
    if (Device && Analog.GetAudioDevicesCount() > 0 &&
        (Analog.GetAudioDeviceNum() != Device->AudioDevice || Analog.GetAudioDeviceInputNum() != Device->AudioInput))
    {
        Analog.SetAudioDeviceNum(Device->AudioDevice);
        Analog.SetAudioDeviceInputNum(Device->AudioInput);
        if (CHestanWrapper* Hestan = frmScreen ? frmScreen->HestanWrapper() : nullptr)
        {
            Hestan->StopTuner();
            Hestan->StartTuner();
        }
        Changed = true;
    }
    if (Changed)
    {
        Analog.SetTunerInputNum(Channel->input);
        Server->put_countryCodeNum(static_cast<ULONG>(Channel->country));
        Analog.SetTunerInputMode(Channel->videosource);
        Server->put_videoStandardNum(static_cast<ULONG>(Channel->videostandard));
        SelectLog("fv: apply ATV tuner settings");
        Analog.ApplyTunerSettings();
    }
    if (Analog.GetChannelNum() != Channel->num)
    {
        SelectLog("fv: set channel num");
        Analog.SetChannelNum(Channel->num);
    }
    LONG Default = 0;
    Server->get_channelVideoFrequencyDefault(&Default);
    if (Default != Channel->videofrequency)
    {
        SelectLog("fv: manual tune channel");
        Server->ManualTune(Channel->videofrequency);
    }
}

void TfrmFavorites::OnChannelSelectTimer(TObject*)
{
    ChannelSelectTimer->SetEnabled(false);
    TAppActions* Actions = SelectActions();
    if (Actions && Actions->HasState(stChannelSelecting))
    {
        ChannelSelectTimer->SetEnabled(true);
        return;
    }
    SelectFavoriteChannel(PendingIndex, PendingSelectItem);
}

bool TfrmFavorites::TypedDigit(char Digit, int& Target)
{
    TAppActions* Actions = SelectActions();
    const std::uint32_t Now = GetTickCount();
    if ((HasLastEntry && Now - LastEntryTick < TypedEntryGuard) || (Actions && Actions->HasState(stChannelSelecting)))
        return false;
    SimplySerfingTimer->SetEnabled(false);
    SimplySerfingTimer->Tag = 0;
    TypedDigits += Digit;
    const int Count = lvChannels->Items()->Count();
    if (TypedDigits.size() < std::to_string(Count).size())
    {
        SimplySerfingTimer->Tag = TypedNumberTag;
        SimplySerfingTimer->SetInterval(TypedDigitWait);
        SimplySerfingTimer->SetEnabled(true);
        return false;
    }
    Target = -1;
    if (TypedDigits.find_first_not_of("0123456789") == String::npos)
        Target = std::stoi(TypedDigits) - 1;
    TypedDigits.clear();
    LastEntryTick = Now;
    HasLastEntry = true;
    if (Target >= Count)
        Target = -1;
    return true;
}

void TfrmFavorites::EndTypedNumber()
{
    if (!TypedDigits.empty())
    {
        const String Digits = std::exchange(TypedDigits, String());
        LastEntryTick = GetTickCount();
        HasLastEntry = true;
        // A text that is no number names no channel.
        if (Digits.find_first_not_of("0123456789") == String::npos)
            GoToChannel(std::stoi(Digits) - 1);
    }
    SimplySerfingTimer->Tag = 0;
}

bool TfrmFavorites::GoToChannel(int Code, bool* Tuned)
{
    if (Tuned)
        *Tuned = false;
    TListItems* Items = lvChannels->Items();
    const int Count = Items->Count();
    if (Count == 0)
        return false;
    const int Selected = GetSelectedIndex();
    // The steps count from the change that waits to begin, when one does: every step goes one on
    // from the channel last asked for.
    const int From = PendingIndex >= 0 && PendingIndex < Count ? PendingIndex : Selected;
    int Target = -1;
    if ((static_cast<std::uint32_t>(Code) >> 16) == TypedDigitCode)
    {
        if (!TypedDigit(static_cast<char>(Code & 0xFF), Target))
            return true;
    }
    else if (Code >= 0 && Code < Count)
        Target = Code;
    else if (From < 0)
        Target = FavouritesList->Last >= 0 && FavouritesList->Last < Count ? FavouritesList->Last : 0;
    else if (Code == CodePrevious)
        Target = From == 0 ? Count - 1 : From - 1;
    else if (Code == CodeNext)
        Target = From == Count - 1 ? 0 : From + 1;
    else if (Code == CodeBack)
    {
        if (PendingIndex >= 0)
        {
            // The channel viewed before the one that waits is the one shown: it stays.
            ChannelSelectTimer->SetEnabled(false);
            PendingIndex = -1;
            return true;
        }
        if (PreviousItem < 1)
            return true;
        const TListItem* Back = ItemOfNumber(PreviousItem);
        Target = Back ? Back->Index() : Selected;
    }
    if (Target < 0)
        return false;
    const TSelectStart Start = StartSelection(Target, true);
    // Refused while a recording or a time shift runs: nothing changed, the request was answered.
    if (Start == TSelectStart::Refused)
        return true;
    if (Tuned)
        *Tuned = Start == TSelectStart::Tuned;
    Items->Item(Target)->MakeVisible(false);
    if (DigitalStandard != 0 && frmScreen)
        frmScreen->StartReadFormatThread();
    UpdateButtons();
    return true;
}

void TfrmFavorites::OnSimplySerfingTimer(TObject*)
{
    SimplySerfingTimer->SetEnabled(false);
    TAppActions* Actions = SelectActions();
    if (SimplySerfingTimer->Tag == SurfingStepTag && Actions && Actions->HasState(stSurfing))
        SurfingStep();
    else
        EndTypedNumber();
}

void TfrmFavorites::lvChannelsSelectItem(TObject*, TListItem* Item, bool Selected)
{
    if (!Item || !Selected)
        return;
    if (TAppActions* Actions = SelectActions())
        Actions->StopSurfing();
    if (SelectFavoriteChannel(Item->Index(), false) && frmScreen)
        frmScreen->StartReadFormatThread();
}
