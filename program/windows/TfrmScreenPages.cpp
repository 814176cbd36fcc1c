// The screen window's pages over the picture (device choice, progress, no tuner, no preview),
// its use of the info panel, and the event-bus handlers that show them.

#include "windows/TfrmScreen.h"

#include "controls/TQELGraphicPanel.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagChannel.h"
#include "skin/TspDynamicSkinForm.h"
#include "tuner/host/TCHestan4.h"
#include "utils/QELUTILSDisks.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TImageList.h"
#include "vcl/TPanel.h"
#include "vcl/TPicture.h"
#include "vcl/TTimer.h"
#include "vcl/TTrayIcon.h"
#include "win/Activation.h"
#include "win/DebugOutput.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/CReadFormatThread.h"
#include "windows/TInfoPanel.h"
#include "windows/TfrmFavorites.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace
{
// The pages' reference size.
constexpr int PageWidth = 454;
constexpr int PageHeight = 394;
// Tuners on one device page.
constexpr int TunersPerPage = 3;
// The hover colour of a tuner item.
constexpr TColor TunerHoverColor = static_cast<TColor>(0xF8EEE4);
constexpr TColor PageTextColor = static_cast<TColor>(0xFFFFFF);
// The device pictures: card and USB stick, each followed by its hover picture.
constexpr int CardPicture = 2;
constexpr int UsbPicture = 4;
constexpr int DevicePictureSize = 150;
// The message kind that shows the radio picture.
constexpr int RadioPictureKind = 7;
// Bytes kept free on the recording drive.
constexpr std::int64_t RecordReserveBytes = 100000000;

// The live stream's bit rate as its format record holds it: video and sound together.
std::int64_t StreamBitRate(const __tagFormat& Format)
{
    return static_cast<std::int64_t>(Format.HasVideo ? Format.VideoBitrate : 0) +
           (Format.HasAudio ? Format.AudioBitrate : 0);
}

String PageArg(String Text, const char* Arg, const String& Value)
{
    const size_t At = Text.find(Arg);
    if (At != String::npos)
        Text.replace(At, std::char_traits<char>::length(Arg), Value);
    return Text;
}

void PageLog(const String& Line)
{
    if (AppDataModule)
        AppDataModule->WriteLog(Line);
}

// True when the name, in lower case, holds "usb" with a blank on at least one side.
bool IsUsbTunerName(String Name)
{
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return std::tolower(C); });
    return Name.find(" usb") != String::npos || Name.find("usb ") != String::npos;
}

// The refresh link is underlined at rest too: leaving it keeps the underline it was made with.
bool RestingUnderline(int Tag)
{
    return Tag == TfrmScreen::itagRefresh;
}

String ChannelName(const _tagChannel* Channel)
{
    return Channel ? Channel->name : String();
}

const char* DigitalTypeLine(int Standard)
{
    switch (Standard)
    {
    case 1:
        return "(ATSC)";
    case 2:
        return "(DVB-S)";
    case 3:
        return "(DVB-T)";
    case 4:
        return "(DVB-C)";
    default:
        return nullptr;
    }
}

// One device picture: a card (board with a chip and contacts) or a USB stick, lighter when hot.
void PaintDevicePicture(TBitmap* Picture, bool Usb, bool Hot)
{
    Picture->SetSize(DevicePictureSize, DevicePictureSize);
    TCanvas* Canvas = Picture->Canvas();
    Canvas->Brush()->SetColor(clBlack);
    Canvas->FillRect(TRect(0, 0, DevicePictureSize, DevicePictureSize));
    const TColor Board = static_cast<TColor>(Hot ? 0x60C060 : 0x308030);
    const TColor Metal = static_cast<TColor>(Hot ? 0xE0E0E0 : 0xA0A0A0);
    Canvas->Brush()->SetColor(Usb ? Metal : Board);
    if (Usb)
    {
        Canvas->FillRect(TRect(20, 55, 60, 95));
        Canvas->Brush()->SetColor(Board);
        Canvas->FillRect(TRect(60, 45, 135, 105));
    }
    else
    {
        Canvas->FillRect(TRect(15, 35, 135, 105));
        Canvas->Brush()->SetColor(Metal);
        Canvas->FillRect(TRect(25, 105, 125, 115));
        Canvas->Brush()->SetColor(clBlack);
        Canvas->FillRect(TRect(55, 50, 95, 85));
    }
}

// The radio picture: a loudspeaker with sound waves.
void PaintRadioPicture(TBitmap* Picture)
{
    Picture->SetSize(105, 105);
    TCanvas* Canvas = Picture->Canvas();
    Canvas->Brush()->SetColor(clBlack);
    Canvas->FillRect(TRect(0, 0, 105, 105));
    Canvas->Brush()->SetColor(PageTextColor);
    Canvas->FillRect(TRect(15, 40, 35, 65));
    Canvas->FillRect(TRect(35, 25, 50, 80));
    Canvas->Ellipse(60, 30, 75, 75);
    Canvas->Ellipse(78, 18, 92, 87);
}
} // namespace

void TfrmScreen::MakeDevicePictures()
{
    PILDevices = new TImageList(this, DevicePictureSize, DevicePictureSize);
    PILDevices->SetName("PILDevices");
    for (int Index = 0; Index < 6; ++Index)
    {
        TBitmap Picture;
        PaintDevicePicture(&Picture, Index >= UsbPicture, Index % 2 == 1);
        PILDevices->Add(&Picture, nullptr);
    }
}

TQELGraphicPanel* TfrmScreen::NewPage()
{
    auto* Page = new TQELGraphicPanel(this);
    Page->SetParent(CapturePanel);
    Page->SetStartWidth(PageWidth);
    Page->SetStartHeight(PageHeight);
    Page->SetBounds(0, 0, PageWidth, 454);
    Page->SetAlign(alClient);
    Page->SetColor(clBlack);
    Page->SetShowStyle(ssKeepAspect);
    if (dxCapture)
        Page->SetBoundsRect(dxCapture->BoundsRect());
    Page->SetVisible(true);
    Page->BringToFront();
    return Page;
}

TQELGraphicControl* TfrmScreen::AddPageItem(TQELGraphicPanel* Page, const String& Caption, int Size, bool Bold)
{
    TQELGraphicControl* Item = Page->GraphicControls()->Add();
    TFont Font;
    Font.Assign(this->Font());
    Font.SetColor(PageTextColor);
    Font.SetSize(Size);
    Font.SetStyle(Bold ? TFontStyles() << fsBold : TFontStyles());
    Item->SetFont(&Font);
    Item->SetCaption(Caption);
    Item->SetTextAntiAlias(true);
    return Item;
}

void TfrmScreen::ClearOverlayPage()
{
    if (FOverlayPage)
    {
        if (FHestanWrapper->IsTunerStarted())
            FHestanWrapper->SetMute(FPageMute);
        FOverlayPage->OnChangeStatus = nullptr;
        FOverlayPage->OnClick = nullptr;
        FOverlayPage->OnMouseDown = nullptr;
        TQELGraphicPanel* Page = FOverlayPage;
        FOverlayPage = nullptr;
        delete Page;
    }
    SkinForm->SetSizeable(true);
}

void TfrmScreen::ShowDevicePage()
{
    ClearOverlayPage();
    FPageMute = FHestanWrapper->IsMuted();
    FOverlayPage = NewPage();
    FOverlayPage->Tag = 0;
    TQELGraphicControl* Caption = AddPageItem(FOverlayPage, Text("sDevPageCaption"), 14, true);
    Caption->SetEnabled(false);
    Caption->StartRect()->SetBounds(10, 10, 434, 60);
    Caption->TextStartRect()->SetBounds(10, 10, 434, 30);
    FillDevicePage();
    const int Count = FHestanWrapper->GetTunerCount();
    if (Count > TunersPerPage)
    {
        const int Last = (Count - 1) / TunersPerPage;
        struct TButton
        {
            int Tag;
            String Caption;
            int Left, Width;
            Gdiplus::StringAlignment Align;
        } Buttons[] = {
            {itagPrevPage, Text("sDevPageBtn1"), 10, 176, Gdiplus::StringAlignmentFar},
            {itagNextPage, Text("sDevPageBtn2"), 268, 176, Gdiplus::StringAlignmentNear},
            {itagPageNumber, PageArg(PageArg(Text("sDevPageNumber"), "%1", "1"), "%2", std::to_string(Last + 1)), 197,
             60, Gdiplus::StringAlignmentCenter},
        };
        for (const TButton& B : Buttons)
        {
            TQELGraphicControl* Item = AddPageItem(FOverlayPage, B.Caption, 10, true);
            Item->Tag = B.Tag;
            Item->StartRect()->SetBounds(B.Left, 354, B.Width, 30);
            Item->TextStartRect()->SetBounds(0, 0, B.Width, 40);
            Item->SetAlign(0, B.Align);
            Item->SetAlign(1, Gdiplus::StringAlignmentFar);
            Item->SetEnabled(B.Tag != itagPageNumber);
        }
    }
    FOverlayPage->OnClick = Bind(this, &TfrmScreen::OnOverlayItemClick);
    FOverlayPage->OnChangeStatus = Bind(this, &TfrmScreen::OnOverlayItemStatus);
    FOverlayPage->OnMouseDown = Bind(this, &TfrmScreen::OnOverlayMouseDown);
}

void TfrmScreen::FillDevicePage()
{
    CHestanWrapper& Wrapper = *FHestanWrapper;
    const int Count = Wrapper.GetTunerCount();
    for (int i = 0; i < Count; ++i)
    {
        Wrapper.SetTunerNum(i);
        const String Name = Wrapper.GetTunerName();
        String Caption = Name;
        if (Wrapper.GetTunerType() == 1)
            Caption += "\n(" + Text("cAnalogueTV") + ")";
        else if (const char* Line = DigitalTypeLine((Wrapper.GetTunerTypeWord() >> 8) & 0xFF))
            Caption += "\n" + String(Line);
        TQELGraphicControl* Item = AddPageItem(FOverlayPage, Caption, 12, true);
        Item->Tag = i + 1;
        Item->StartRect()->SetBounds(40, (i % TunersPerPage) * 90 + 90, 374, 80);
        Item->IconStartRect()->SetBounds(10, 0, 80, 80);
        Item->TextStartRect()->SetBounds(102, 0, 272, 60);
        Item->SetAlign(0, Gdiplus::StringAlignmentNear);
        Item->SetIconImages(PILDevices);
        Item->SetIconImageIndex(IsUsbTunerName(Name) ? UsbPicture : CardPicture);
        Item->SetVisible(i / TunersPerPage == 0);
        PageLog(std::to_string(i) + " - " + Caption);
    }
}

void TfrmScreen::ShowDevicePageIndex(int PageIndex)
{
    const int Count = FHestanWrapper->GetTunerCount();
    const int Last = Count > 0 ? (Count - 1) / TunersPerPage : 0;
    if (PageIndex < 0)
        PageIndex = Last;
    if (PageIndex > Last)
        PageIndex = 0;
    FOverlayPage->Tag = PageIndex;
    TQELGraphicControls* Items = FOverlayPage->GraphicControls();
    for (int i = 0; i < Items->Count(); ++i)
    {
        TQELGraphicControl* Item = Items->GetGraphicControl(i);
        if (Item->Tag >= 1)
            Item->SetVisible((Item->Tag - 1) / TunersPerPage == PageIndex);
        else if (Item->Tag == itagPageNumber)
            Item->SetCaption(PageArg(PageArg(Text("sDevPageNumber"), "%1", std::to_string(PageIndex + 1)), "%2",
                                     std::to_string(Last + 1)));
    }
}

void TfrmScreen::ShowProgressPage()
{
    ClearOverlayPage();
    FPageMute = FHestanWrapper->IsMuted();
    FOverlayPage = NewPage();
    FOverlayPage->SetCursor(crHourGlass);
    TQELGraphicControl* Item = AddPageItem(FOverlayPage, FProgressText, 14, true);
    Item->SetEnabled(false);
    Item->StartRect()->SetBounds(10, 77, 434, 150);
    Item->TextStartRect()->SetBounds(0, 0, 434, 150);
    FShownProgressText = FProgressText;
    StartTimer->Tag = stagProgress;
    StartTimer->SetEnabled(true);
}

void TfrmScreen::ShowNoTunerPage(bool Lost)
{
    ClearOverlayPage();
    FPageMute = FHestanWrapper->IsMuted();
    FOverlayPage = NewPage();
    TQELGraphicControl* Message = AddPageItem(FOverlayPage, Text(Lost ? "sOnTunerLost" : "sNoTunersFound"), 14, true);
    Message->SetEnabled(false);
    Message->StartRect()->SetBounds(10, 107, 434, 100);
    Message->TextStartRect()->SetBounds(0, 0, 434, 100);
    const String Caption = Text("cRefresh");
    TQELGraphicControl* Link = AddPageItem(FOverlayPage, Caption, 14, true);
    Link->Font()->SetStyle(TFontStyles() << fsBold << fsUnderline);
    Link->Tag = itagRefresh;
    Link->SetCursor(crHandPoint);
    TBitmap Measure;
    Measure.SetSize(1, 1);
    Measure.Canvas()->Font()->Assign(Link->Font());
    const int W = Measure.Canvas()->TextWidth(Caption);
    const int H = Measure.Canvas()->TextHeight(Caption);
    const int LinkWidth = static_cast<int>(1.5 * W);
    Link->StartRect()->SetBounds(static_cast<int>(227 - 0.75 * W), 247, LinkWidth, 40);
    Link->TextStartRect()->SetBounds(0, 0, LinkWidth, static_cast<int>(1.5 * H));
    FOverlayPage->OnClick = Bind(this, &TfrmScreen::OnOverlayItemClick);
    FOverlayPage->OnChangeStatus = Bind(this, &TfrmScreen::OnOverlayItemStatus);
    FOverlayPage->OnMouseDown = Bind(this, &TfrmScreen::OnOverlayMouseDown);
}

void TfrmScreen::ShowNoPreviewPage()
{
    if (FNoPreviewPage)
        return;
    FNoPreviewPage = NewPage();
    FNoPreviewPage->SetVisible(false);
    FNoPreviewPage->OnMouseDown = Bind(this, &TfrmScreen::NoPreviewMouseDown);
    FNoPreviewPage->OnDblClick = Bind(this, &TfrmScreen::NoPreviewDblClick);
    TQELGraphicControl* Message = AddPageItem(FNoPreviewPage, String(), 14, false);
    Message->SetEnabled(false);
    Message->StartRect()->SetBounds(10, 127, 434, 100);
    Message->TextStartRect()->SetBounds(0, 0, 434, 100);
    TQELGraphicControl* Radio = FNoPreviewPage->GraphicControls()->Add();
    TBitmap Picture;
    PaintRadioPicture(&Picture);
    TPicture Holder;
    Holder.SetBitmap(&Picture);
    Radio->SetIconImage(&Holder);
    const int Size = static_cast<int>(105 * 1.5);
    Radio->StartRect()->SetBounds((PageWidth - Size) / 2, PageHeight / 2 - 50 - Size / 2, Size, Size);
    Radio->IconStartRect()->SetBounds(0, 0, 200, 200);
    Radio->SetVisible(false);
}

void TfrmScreen::ShowMessagePage(const String& Message, int Kind)
{
    ShowNoPreviewPage();
    TQELGraphicControls* Items = FNoPreviewPage->GraphicControls();
    Items->GetGraphicControl(0)->SetVisible(Kind != RadioPictureKind);
    Items->GetGraphicControl(1)->SetVisible(Kind == RadioPictureKind);
    Items->GetGraphicControl(0)->SetCaption(Message);
    // Not over a playing recording: the stop of the playback shows it.
    FMessagePageHeld = AppDataModule && AppDataModule->Actions->HasState(stPlaying);
    if (FMessagePageHeld)
        return;
    FNoPreviewPage->SetVisible(true);
    FNoPreviewPage->BringToFront();
}

void TfrmScreen::HideMessagePage()
{
    FMessagePageHeld = false;
    if (!FNoPreviewPage)
        return;
    FNoPreviewPage->SendToBack();
    FNoPreviewPage->SetVisible(false);
}

void TfrmScreen::ShowHeldMessagePage()
{
    if (!std::exchange(FMessagePageHeld, false) || !FNoPreviewPage)
        return;
    FNoPreviewPage->SetVisible(true);
    FNoPreviewPage->BringToFront();
}

void TfrmScreen::OnOverlayItemClick(TObject*, TQELGraphicControl* Item)
{
    if (!Item || !FOverlayPage)
        return;
    const int Tag = Item->Tag;
    if (Tag == itagPrevPage || Tag == itagNextPage)
    {
        ShowDevicePageIndex(static_cast<int>(FOverlayPage->Tag) + (Tag == itagPrevPage ? -1 : 1));
        return;
    }
    if (Tag == itagRefresh)
    {
        const TStartStep Step(this);
        const __tagDeviceInfo* Current = AppDataModule ? &AppDataModule->DeviceInfo : nullptr;
        if (Current && !Current->Name.empty())
        {
            CHestanWrapper& Wrapper = *FHestanWrapper;
            Wrapper.tunerTypeMask = 1;
            Wrapper.RedetectTuners();
            const String Saved = Current->Name;
            for (int i = 0; i < Wrapper.GetTunerCount(); ++i)
            {
                Wrapper.SetTunerNum(i);
                if (Wrapper.GetTunerName() == Saved)
                {
                    OnTunerArrived(this, Wrapper.GetTunerNum(), Wrapper.GetTunerType(), Wrapper.GetTunerName());
                    return;
                }
            }
            return;
        }
        StartTimer->Tag = stagEnumerateNow;
        OnStartTimer(StartTimer);
        return;
    }
    if (Tag >= 1)
    {
        FOverlayPage->Tag = Tag;
        ActionTimer->Tag = atagStartPicked;
        ActionTimer->SetEnabled(true);
    }
}

// An item under the pointer shows it: links and buttons are underlined, tuner items show the
// picture after theirs in the image list and the hover colour, and the page takes the hand cursor.
// The panel makes an item hot when the pointer enters it and takes that away when the pointer
// leaves it, moves onto another item or leaves the window; each change is shown once and undone
// once, however many moves fall inside the item.
void TfrmScreen::OnOverlayItemStatus(TObject*, TQELGraphicControl* Item, TControlStatuses OldStatuses)
{
    if (!Item || !FOverlayPage)
        return;
    const bool Hot = Item->Statuses.Contains(ctsHot);
    if (Hot == OldStatuses.Contains(ctsHot))
        return;
    if (Item->Tag < 1)
    {
        TFontStyles Style = Item->Font()->Style();
        Item->Font()->SetStyle(Hot || RestingUnderline(Item->Tag) ? Style << fsUnderline : Style >> fsUnderline);
        Item->SetFont(Item->Font());
    }
    else
    {
        // The pictures come in pairs, each followed by its hover picture.
        const int Resting = Item->IconImageIndex() - Item->IconImageIndex() % 2;
        Item->SetIconImageIndex(Hot ? Resting + 1 : Resting);
        TFont Font;
        Font.Assign(Item->Font());
        Font.SetColor(Hot ? TunerHoverColor : PageTextColor);
        Item->SetFont(&Font);
    }
    // Another item may still be hot (the pointer moved from one item straight onto the next).
    bool AnyHot = false;
    TQELGraphicControls* Items = FOverlayPage->GraphicControls();
    for (int i = 0; i < Items->Count() && !AnyHot; ++i)
        AnyHot = Items->GetGraphicControl(i)->Statuses.Contains(ctsHot);
    FOverlayPage->SetCursor(AnyHot ? crHandPoint : crDefault);
}

void TfrmScreen::OnOverlayMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbLeft || !FOverlayPage || FOverlayPage->Cursor() == crHandPoint)
        return;
    ReleaseCapture();
    SendMessage(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void TfrmScreen::ShowInfoMessage(int Kind, const String& Message, unsigned TimeoutMs, const String&)
{
    InfoPanel->HidePanel();
    if (Kind == 1)
    {
        InfoPanel->Tag = Kind;
        return;
    }
    TInfoRow* Rows[3] = {InfoPanel->GetRow(0), InfoPanel->GetRow(1), InfoPanel->GetRow(2)};
    InfoPanel->Dock = 2;
    if (Kind == 2 || Kind == 4)
    {
        InfoPanel->AutoHide = TimeoutMs > 0;
        if (TimeoutMs > 0)
            InfoPanel->HideDelay = TimeoutMs;
    }
    if (Kind == 2)
    {
        InfoPanel->SetPanelHeight(100);
        Rows[0]->Visible = false;
        Rows[1]->Visible = false;
        Rows[2]->Visible = true;
        Rows[2]->GetText(0)->Text = Message;
    }
    else if (Kind == 3)
    {
        InfoPanel->SetPanelHeight(100);
        InfoPanel->AutoHide = true;
        InfoPanel->HideDelay = 5000;
        Rows[0]->Visible = false;
        Rows[1]->Visible = true;
        Rows[2]->Visible = false;
        Rows[1]->GetText(0)->Text = Message;
    }
    else if (Kind == 4)
    {
        InfoPanel->SetPanelHeight(84);
        Rows[0]->Visible = false;
        Rows[1]->Visible = true;
        Rows[2]->Visible = false;
        const size_t Marker = Message.find("%01");
        Rows[1]->GetText(0)->Text = Marker == String::npos ? String() : Message.substr(0, Marker);
        Rows[1]->GetText(1)->Text = Marker == String::npos ? String() : Message.substr(Marker + 3);
    }
    if (Kind >= 2 && Kind <= 4)
    {
        InfoPanel->PlaceInParent();
        InfoPanel->LayoutRows();
        InfoPanel->BuildItems();
        InfoPanel->ShowPanel(true);
    }
    InfoPanel->Tag = Kind;
}

void TfrmScreen::ResetInfoPanel()
{
    InfoPanel->HidePanel();
    InfoPanel->AutoHide = true;
    InfoPanel->SetPanelHeight(40);
    InfoPanel->Dock = 2;
    InfoPanel->HideDelay = 3000;
    InfoPanel->Tag = 0;
    InfoPanel->GetRow(0)->Visible = true;
    InfoPanel->GetRow(1)->Visible = false;
    InfoPanel->GetRow(2)->Visible = false;
    InfoPanel->BuildItems();
}

void TfrmScreen::SetTrayLoading(bool Cycling, TImageList* Images)
{
    TrayIcon->SetCycleIcons(Cycling);
    TrayIcon->SetIcons(Images);
}

void TfrmScreen::OnChannelChange(std::int32_t Kind, std::int32_t Channel)
{
    if (!AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    // The bus's value cannot carry the record: the changed channel is the favourites window's
    // selected one.
    (void)Channel;
    if (Kind == ekChannelChanging)
    {
        const bool Surfing = Actions->HasState(stSurfing) || Actions->HasState(stSurfingStarting);
        if (!Surfing)
        {
            InfoPanel->HidePanel();
            if (IsDigital())
            {
                if (Actions->HasState(stTunerReady))
                    SetTrayLoading(false, nullptr);
                const _tagChannel* Current = AppDataModule->GetCurrentChannel();
                ShowMessagePage(PageArg(Text("cTuneChannel"), "%1", ChannelName(Current)), 0);
                StartReadFormatThread();
            }
        }
        else if (IsDigital())
        {
            // A surfing step tells nothing of the tuning, but what the page said of the channel
            // before (that it sends no picture) goes with it, and that channel's picture, which
            // plays on until the player stops, is covered: black under the next name until the
            // change has ended.
            ShowMessagePage(String(), 0);
            FSurfingChangeCovered = true;
        }
        // The list names the new favourite already and paints at the change's first wait: the page
        // is on the screen before, whichever of them is painted first there.
        if (IsDigital() && FNoPreviewPage && FNoPreviewPage->Visible())
            FNoPreviewPage->Update();
        FSkipNextChannelChange = Actions->HasState(stSurfing);
        return;
    }
    if (Kind != ekChannelChanged)
        return;
    // The surfing step's change has ended: the player shows the new channel, black until its first
    // picture, and the page tells what the preview watch finds next.
    if (std::exchange(FSurfingChangeCovered, false))
        HideMessagePage();
    if (Actions->HasState(stSettingsOpen) || Actions->HasState(stSurfing) || Actions->HasState(stSurfingStarting) ||
        Actions->HasState(stLast) || FOverlayPage)
        return;
    if (FSkipNextChannelChange)
    {
        FSkipNextChannelChange = false;
        return;
    }
    const String Name = ChannelName(AppDataModule->GetCurrentChannel());
    if (Name.empty() || Actions->HasState(stPlaying))
        return;
    InfoPanel->GetRow(0)->GetText(0)->Text = Name;
    InfoPanel->UpdateCaptions();
    if (IsDigital())
    {
        Actions->IncludeState(stChannelChanged);
        if (Actions->HasState(stRadioChannel))
            ShowMessagePage(String(), RadioPictureKind);
        else if (Actions->HasState(stVideoPresent))
            HideMessagePage();
    }
    InfoPanel->ShowPanel(true);
}

void TfrmScreen::OnPreviewState(std::int32_t, std::int32_t Moving)
{
    if (!AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    const bool Video = Actions->HasState(stVideoPresent);
    // The announcement arrives a moment after the preview watch posted it. A state that changed
    // since makes it stale: a channel selection dropped the picture it announced (the watch tells
    // of the loss after its own delay), or moving video came back (announced next).
    if (Video != (Moving != 0))
        return;
    if (IsDigital())
    {
        if (Video)
        {
            SetTrayLoading(false, ilPreview);
            HideMessagePage();
            if (Actions->HasState(stRadioChannel))
                ShowMessagePage(String(), RadioPictureKind);
            // A stream that came only after the readings of its format had given up (a tuner that
            // delivered nothing for a while after the start or the change): its format is read now.
            const __tagFormat& Format = AppDataModule->Format;
            if (!Format.HasVideo && !Format.HasAudio && !FormatReading())
                StartReadFormatThread();
            PageLog("preview on");
            OutputDebugString("PREVIEW ON");
        }
        else
        {
            SetTrayLoading(true, ilNoPreview);
            ShowMessagePage(Text("cNoPreview"), 0);
            PageLog("preview off");
            OutputDebugString("NO PREVIEW");
        }
        return;
    }
    if (Video)
    {
        StartReadFormatThread();
        PageLog("preview on");
        OutputDebugString("PREVIEW ON");
    }
    else
    {
        PageLog("preview off");
        OutputDebugString("PREVIEW OFF");
    }
}

void TfrmScreen::OnRecord(std::int32_t Kind, std::int32_t)
{
    if (!AppDataModule)
        return;
    if (Kind == ekRecordStopped)
    {
        FRecordInfoPending = false;
        ResetInfoPanel();
        return;
    }
    if (Kind != ekRecordStarted)
        return;
    // Right after a channel change (a scheduled recording starts on one) the format is still
    // being read and its record is empty: the minutes are told once the format is known, rather
    // than as 0.
    FRecordInfoPending = StreamBitRate(AppDataModule->Format) == 0 && FormatReading();
    if (!FRecordInfoPending)
        ShowRecordInfo();
}

void TfrmScreen::OnFormatReady()
{
    if (std::exchange(FRecordInfoPending, false) && AppDataModule && AppDataModule->Actions->HasState(stRecording))
        ShowRecordInfo();
}

void TfrmScreen::OnFormatReadingEnded(TObject* Sender)
{
    // A reading stopped by the window (its wrapper going) tells nothing.
    const auto* Ended = static_cast<const TThread*>(Sender);
    if (Ended->Terminated())
        return;
    // The last reading ended, with a format or without one (timed out, a failed read): the
    // recording's announcement waits no longer, and tells 0 minutes without a bit rate.
    if (FRecordInfoPending && !FormatReading(Ended))
        OnFormatReady();
}

bool TfrmScreen::FormatReading(const TThread* Ending) const
{
    // The thread whose end is being handled has not yet finished.
    return std::any_of(FFormatThreads.begin(), FFormatThreads.end(),
                       [Ending](const std::unique_ptr<CReadFormatThread>& Thread) {
                           return Thread.get() != Ending && !Thread->Finished();
                       });
}

void TfrmScreen::ShowRecordInfo()
{
    const std::int64_t BitRate = StreamBitRate(AppDataModule->Format);
    std::int64_t Minutes = 0;
    if (BitRate > 0)
    {
        std::uint64_t Available = 0;
        QELUTILS::GetDiskFreeSpaceA(AppDataModule->Paths.RecordFolder, Available);
        const std::int64_t Free = static_cast<std::int64_t>(Available) - RecordReserveBytes;
        Minutes = Free > 0 ? Free * 8 / BitRate / 60 : 0;
    }
    ShowInfoMessage(4, PageArg(Text("sInfoRecord"), "%1", std::to_string(Minutes)), 10000, String());
}

void TfrmScreen::OnTimeshift(std::int32_t Kind, std::int32_t Value)
{
    if (!AppDataModule)
        return;
    const String Message = PageArg(Text("sInfoTimeshift"), "%1",
                                   std::to_string(AppDataModule->TimeshiftMaxTime / 60000));
    switch (Kind)
    {
    case ekTimeshiftStarted:
        if (Value == 1)
            ShowInfoMessage(4, Message, 10000, String());
        PageLog("start timeshift");
        break;
    case ekTimeshiftPaused:
        ShowInfoMessage(4, Message, 0, String());
        break;
    case ekTimeshiftResumed:
        InfoPanel->HidePanel();
        break;
    case ekTimeshiftStopped:
        ResetInfoPanel();
        break;
    default:
        break;
    }
}

void TfrmScreen::OnOperationStopped(std::int32_t Source, std::int32_t KindReason)
{
    const int Kind = KindReason >> 16;
    const int Reason = KindReason & 0xFFFF;
    if (Reason != nrLowDiskSpace)
        return;
    if ((Source == evRecord && Kind == ekRecordStopped) || (Source == evTimeshift && Kind == ekTimeshiftStopped))
        ShowMessageDlg(Text("msgOperationFreeSpace"), 0, TMsgDlgButtons() << mbOK);
}

void TfrmScreen::OnSurfingSnapshot(std::int32_t, std::int32_t) {}
