/*
 * Builds the guide window in code and keeps trying to fill its list until the digital server has
 * events to give. SetDTVWrapper takes the server and reads at once; when that read brings no rows,
 * a one-second timer repeats LoadEvents until one does. LoadEvents selects the service and then
 * one event after another on the server's control, and turns the values into row texts with the
 * helpers in epg_window. The constructor pushes a message hook, and FHookPushed lets FormClose and
 * the destructor between them take it off just once.
 */
#include "devices/TfrmEPG.h"

#include "com/ValueHolders.h"
#include "core/AppActions.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/DialogControls.h"
#include "digital/IVantorDTV.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinListView.h"
#include "utils/CListViewExtension.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/WindowMessages.h"

#include <cstdio>

using com::TakeText;
using devices::PlaceControl;

namespace epg_window
{
// A start time as the server gives it (a FILETIME value in local time) in the user's date and
// time format, the time shown also at midnight; empty when it is not a time.
String StartText(ULONGLONG Time)
{
    FILETIME File{};
    File.dwLowDateTime = static_cast<DWORD>(Time & 0xFFFFFFFFu);
    File.dwHighDateTime = static_cast<DWORD>(Time >> 32);
    SYSTEMTIME System{};
    // Zero is tested first because it would convert to a valid date in 1601 and show as one. A
    // value the conversion refuses gives the same empty text.
    if (Time == 0 || !FileTimeToSystemTime(&File, &System))
        return String();
    return FormatDateTime("ddddd tt", SystemTimeToDateTime(System));
}

// Milliseconds as hh:nn:ss (hours beyond a day keep counting).
String DurationText(ULONG Milliseconds)
{
    // Whole seconds only, the rest is dropped: 3725900 ms gives 3725 s and "01:02:05", 90061000 ms
    // gives "25:01:01".
    const unsigned long Seconds = Milliseconds / 1000;
    char Text[32];
    std::snprintf(Text, sizeof Text, "%02lu:%02lu:%02lu", Seconds / 3600, Seconds / 60 % 60, Seconds % 60);
    return Text;
}

// Takes the getter as a member pointer, so that the caption, language and description share one
// failure rule: a failed call gives an empty cell, not a lost row.
String ReadText(ITransportStreamControl* Control, HRESULT (STDMETHODCALLTYPE ITransportStreamControl::*Get)(BSTR*))
{
    BSTR Text = nullptr;
    if (FAILED((Control->*Get)(&Text)))
        return String();
    return TakeText(Text);
}
} // namespace epg_window

TfrmEPG::TfrmEPG(TComponent* AOwner) : TForm(AOwner)
{
    SetName("frmEPG");
    SetCaption("EPG");
    SetBorderIcons(TBorderIcons{});
    SetPosition(poMainFormCenter);
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetSysMenu(false);
    SkinForm->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
    SetClientWidth(524);
    SetClientHeight(250);

    siLang = new TsiLang(this, "frmEPG");
    siLang->SetDefaultText("sLoadEvents", "Load events. Please wait ...");
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());

    lvEvents = PlaceControl<TspSkinListView>(this, this, "lvEvents", 8, 8, 508, 200);
    lvEvents->SetViewStyle(vsReport);
    lvEvents->SetRowSelect(true);
    lvEvents->SetHideSelection(false);
    lvEvents->SetColumnClick(false);
    lvEvents->SetReadOnly(true);
    // The order is bound to LoadEvents: the first column shows the item's caption, the others its
    // sub-items in the order they are added there.
    struct
    {
        const char* Caption;
        int Width;
    } const Columns[] = {{"Time", 120}, {"Duration", 80}, {"Caption", 80}, {"Language", 100}, {"Description", 100}};
    for (const auto& Column : Columns)
    {
        TListColumn* Added = lvEvents->Columns()->Add();
        Added->SetCaption(Column.Caption);
        Added->SetWidth(Column.Width);
    }

    btnDeleteAll = PlaceControl<TspSkinButton>(this, this, "btnDeleteAll", 441, 217, 75, 25);
    btnDeleteAll->SetCaption("Close");
    btnDeleteAll->OnClick = TNotifyEvent(this, &TfrmEPG::btnDeleteAllClick);
    siLang->RegisterFormTexts();

    ListExtension = std::make_unique<CListViewExtension>();
    ListExtension->Attach(lvEvents);
    ListExtension->DelayedSelect = false;
    ListExtension->SetEmptyTextTitled(true);
    // Read only after the default text and the dispatcher are set, since the lookup depends on
    // both.
    ListExtension->SetEmptyText(siLang->GetTextOrDefault("sLoadEvents"));
    ListExtension->SetShowEmptyText(true);

    FRetry = new TTimer(this);
    FRetry->SetEnabled(false);
    FRetry->SetInterval(1000);
    FRetry->SetOnTimer(TNotifyEvent(this, &TfrmEPG::RetryTimer));

    OnShow = TNotifyEvent(this, &TfrmEPG::FormShow);
    OnClose = TCloseEvent(this, &TfrmEPG::FormClose);
    if (AppDataModule && AppDataModule->Actions)
    {
        AppDataModule->Actions->PushMessageHook(TMessageEvent(this, &TfrmEPG::AppMessage));
        FHookPushed = true;
    }
}

TfrmEPG::~TfrmEPG()
{
    // The timer belongs to the form and outlives this body, so its handler is taken off before the
    // members it uses go.
    FRetry->SetOnTimer(nullptr);
    ListExtension.reset();
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
}

void TfrmEPG::SetDTVWrapper(CDTVControlWrapper* Wrapper)
{
    FDTVWrapper = Wrapper;
    // A null wrapper skips the read and stops the timer; otherwise the timer runs only when the
    // first read failed.
    FRetry->SetEnabled(Wrapper && !LoadEvents());
}

bool TfrmEPG::LoadEvents()
{
    ITransportStreamControl* Control = FDTVWrapper ? FDTVWrapper->GetStreamControl() : nullptr;
    if (!Control)
        return false;
    const int Service = FDTVWrapper->GetCurrentService();
    // The control works on a selected service: the guide queries below refer to the number set
    // here, so this must come first.
    if (Service < 0 || FAILED(Control->put_channelNum(Service)))
        return false;
    VARIANT_BOOL Enabled = VARIANT_FALSE;
    LONG Count = 0;
    if (FAILED(Control->get_channelEPGEnabled(&Enabled)) || Enabled == VARIANT_FALSE ||
        FAILED(Control->get_channelEPGEventInfoCount(&Count)) || Count <= 0)
        return false;
    lvEvents->BeginUpdate();
    lvEvents->Items()->Clear();
    for (LONG Event = 0; Event < Count; ++Event)
    {
        // Selects the event that the getters below read. One that can't be selected is left out,
        // so the list may hold fewer rows than Count.
        if (FAILED(Control->put_channelEPGEventInfoNum(Event)))
            continue;
        // Preset, since the results of the two calls are not checked: a failed one leaves 0, shown
        // as an empty time or "00:00:00".
        ULONGLONG Start = 0;
        ULONG Duration = 0;
        Control->get_channelEPGEventInfoTime(&Start);
        Control->get_channelEPGEventInfoDuration(&Duration);
        TListItem* Item = lvEvents->Items()->Add();
        Item->SetCaption(epg_window::StartText(Start));
        Item->SubItems()->Add(epg_window::DurationText(Duration));
        Item->SubItems()->Add(epg_window::ReadText(Control, &ITransportStreamControl::get_channelEPGEventInfoCaption));
        Item->SubItems()->Add(epg_window::ReadText(Control, &ITransportStreamControl::get_channelEPGEventInfoLanguage));
        Item->SubItems()->Add(
            epg_window::ReadText(Control, &ITransportStreamControl::get_channelEPGEventInfoDescription));
    }
    lvEvents->EndUpdate();
    // Counts the rows, not the events announced, so the timer goes on when every event was
    // skipped.
    return lvEvents->Items()->Count() > 0;
}

void TfrmEPG::RetryTimer(TObject*)
{
    if (LoadEvents())
        FRetry->SetEnabled(false);
}

void TfrmEPG::btnDeleteAllClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TfrmEPG::FormShow(TObject*) {}

void TfrmEPG::FormClose(TObject*, TCloseAction&)
{
    FRetry->SetEnabled(false);
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    // Cleared so that the destructor does not pop again, which would take a hook pushed by another
    // window.
    FHookPushed = false;
}

void TfrmEPG::AppMessage(MSG& Msg, bool& Handled)
{
    if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE)
    {
        SetModalResult(mrCancel);
        Handled = true;
    }
}
