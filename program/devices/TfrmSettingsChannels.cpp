// The settings dialog's channel list: group ids, row drawing, favourite ticks, rename, clear,
// properties, and the scan overlay with its gauge.
#include "devices/TfrmSettings.h"

#include "core/DataModule.h"
#include "devices/CChannelList.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/ScanPicture.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/TfrmSettingsParts.h"
#include "devices/_tagDTVChannel.h"
#include "devices/_tagTVChannel.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinGauge.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPanel.h"
#include "utils/CListViewExtension.h"
#include "utils/QELUTILSText.h"
#include "utils/TSkinListViewScreenshot.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TBrush.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TPen.h"
#include "vcl/TPicture.h"
#include "vcl/TPngImage.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "win/Clock.h"

#include <string>

using namespace settings_form;

// Keeps the rows of the settings dialog's channel view in step with ChannelList and runs the
// overlay shown during a scan. A group number built from the combo boxes selects a group in
// ChannelList, and one row is added per channel in the same order. The later handlers rely on that
// order: they take a row's index as the channel's index. For a scan, MakeScanView comes first,
// then a Begin call, then the progress calls, and EndScanView frees the overlay and brings the
// buttons back.
std::int32_t TfrmSettings::MakeGroupUid()
{
    const int Kind = AppDataModule ? AppDataModule->DeviceInfo.Type : 0;
    // Analog groups keep 100 numbers per input: input 2 with source 1 gives 2 * 100 + 1 + 101 =
    // 302.
    if (Kind == 1)
        return cmbTVInput->ItemIndex() * 100 + cmbTVSource->ItemIndex() + 101;
    if (Kind != 2)
        return 0;
    const int Entry = cmbDTVNetwork->ItemIndex();
    // Entry 0 is the "all" row. Real networks go through NetworkGroupUid, so that this number and
    // the one used when all networks are listed cannot drift apart.
    if (Entry >= 1)
        return NetworkGroupUid(Entry);
    if (DigitalType == 1)
        return cmbDTVProvider->ItemIndex() * 1000 + cmbATSCMode->ItemIndex() + Entry + 1100;
    // Thousands carry the provider, counted from one: provider 2 with the "all" row gives 3000,
    // just below 3001 for its first network.
    return cmbDTVProvider->ItemIndex() * 1000 + Entry + 1000;
}

// A GroupUid below 1 stands for the group chosen in the combo boxes. Append keeps the rows already
// there, which lets a caller stack several groups in one view.
void TfrmSettings::FillDigitalChannelList(std::int32_t GroupUid, bool Append)
{
    ListExtension->Lock();
    if (!Append)
        lvChannels->Items()->Clear();
    if (GroupUid < 1)
        GroupUid = MakeGroupUid();
    // Compared after the default has been filled in, so a call with 0 can also match the group the
    // tuner is on.
    const bool Current = GroupUid == CurrentGroupUid;
    ChannelList->SelectGroup(static_cast<std::uint32_t>(GroupUid));
    for (int i = 0; i < ChannelList->Count(); ++i)
        AddDigitalItem(ChannelList->GetChannel(i));
    if (Current && DTVWrapper)
    {
        const int Service = DTVWrapper->GetCurrentService();
        for (int i = 0; i < ChannelList->Count(); ++i)
            if (ChannelList->GetChannel(i)->num == Service)
            {
                // With Append the group's rows sit at the end of the view. With 30 rows, 10 of
                // them from this group, channel 3 is row 30 - 10 + 3 = 23.
                TListItem* Item = lvChannels->Items()->Item(lvChannels->Items()->Count() - ChannelList->Count() + i);
                Item->SetSelected(true);
                Item->SetFocused(true);
            }
    }
    ListExtension->Unlock();
    if (lvChannels->Selected())
        lvChannels->Selected()->MakeVisible(false);
}

// The sub items are drawn by position, so protection must be added before the type. A channel that
// is not digital counts as free and of type "other".
void TfrmSettings::AddDigitalItem(_tagChannel* Channel)
{
    auto* Digital = dynamic_cast<_tagDTVChannel*>(Channel);
    TListItem* Item = lvChannels->Items()->Add();
    Item->SetCaption(Channel->name);
    Item->SubItems()->Add(Digital && Digital->protect ? Text("cScrambled") : Text("cFree"));
    const int Type = Digital ? Digital->dtype : 0;
    Item->SubItems()->Add(Type == 1   ? Text("cVideo")
                          : Type == 2 ? Text("cAudio")
                          : Type == 3 ? Text("cData")
                                      : Text("cOther"));
    Item->SetChecked(Channel->favourite);
}

// Paints the whole row by hand, which is why DefaultDraw is turned off. Without a skin, a selected
// row keeps the list's normal colours.
void TfrmSettings::lvChannelsCustomDrawItem(TObject*, TListItem* Item, TCustomDrawState, bool& DefaultDraw)
{
    DefaultDraw = false;
    TCanvas* Canvas = lvChannels->Canvas();
    const TRect Row = Item->DisplayRect(drBounds);
    TColor Colour = lvChannels->Color();
    TColor TextColour = lvChannels->Font()->Color();
    if (Item->Selected() || Item->Focused())
        if (TspSkinData* Skin = FormSkin())
        {
            Colour = Skin->SkinColors().cHighLight;
            TextColour = Skin->SkinColors().cHighLightText;
        }
    Canvas->Pen()->SetColor(Colour);
    Canvas->Brush()->SetColor(Colour);
    // The fill starts 38 pixels in and leaves out the strip where the status pictures are drawn.
    Canvas->FillRect(TRect(Row.left + 38, Row.top, Row.right, Row.bottom));
    TImageList* Status = AppDataModule ? AppDataModule->ilChannelStatus : nullptr;
    if (Status && Status->Count() > 0)
    {
        Status->Draw(Canvas, Row.left + 2, Row.top + 1, Item->Checked() ? 1 : 2);
        // Data is used as a set of bit flags here, not as a pointer; the bit of value 2 adds
        // picture 0 beside the tick.
        if (reinterpret_cast<std::intptr_t>(Item->Data()) & 2)
            Status->Draw(Canvas, Row.left + 20, Row.top, 0);
    }
    // A clear brush lets the text go over the filled row without painting a background of its own.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(TextColour);
    int Left = Row.left + 40;
    int Right = Row.left + lvChannels->Column(0)->Width();
    TRect Cell(Left, Row.top + 2, Right, Row.bottom);
    Canvas->TextRect(Cell, Item->Caption(), {tfEndEllipsis, tfSingleLine});
    int ColumnStart = Row.left + lvChannels->Column(0)->Width();
    // Stops at whichever ends first, sub items or columns. With widths 150 and 80, the first sub
    // item's cell runs from 154 to 230, measured from the row's left edge.
    for (int i = 0; i < Item->SubItems()->Count() && i + 1 < lvChannels->Columns()->Count(); ++i)
    {
        const int Width = lvChannels->Column(i + 1)->Width();
        Cell = TRect(ColumnStart + 4, Row.top + 2, ColumnStart + Width, Row.bottom);
        Canvas->TextRect(Cell, Item->SubItems()->Strings(i), {tfEndEllipsis, tfSingleLine});
        ColumnStart += Width;
    }
}

void TfrmSettings::ChannelCheckChanged(TObject*, TListItem* Item)
{
    // The row index is used as the channel index, so a row past the end of ChannelList is ignored.
    if (Item && Item->Index() < ChannelList->Count())
        ChannelList->GetChannel(Item->Index())->favourite = Item->Checked();
}

void TfrmSettings::ppiAddToFavoritesClick(TObject*)
{
    if (TListItem* Item = ListExtension->GetSelectedItem())
    {
        Item->SetChecked(true);
        // Called directly so that the flag reaches the channel whether or not setting the tick
        // raises an event; writing the same value twice does no harm.
        ChannelCheckChanged(lvChannels, Item);
    }
}

void TfrmSettings::ppiRemoveFromFavoritesClick(TObject*)
{
    if (TListItem* Item = ListExtension->GetSelectedItem())
    {
        Item->SetChecked(false);
        ChannelCheckChanged(lvChannels, Item);
    }
}

void TfrmSettings::ppiRenameClick(TObject*)
{
    if (!lvChannels->IsEditing())
        if (TListItem* Item = ListExtension->GetSelectedItem())
            Item->EditCaption();
}

// S goes in as the typed text and comes out as the text to keep. Empty input is replaced by the
// old caption and leaves the channel's name alone.
void TfrmSettings::lvChannelsEdited(TObject*, TListItem* Item, String& S)
{
    lvChannels->Items()->BeginUpdate();
    if (!S.empty())
    {
        if (_tagChannel* Channel = ChannelList->GetChannel(Item->Index()))
            Channel->name = S;
    }
    else
        S = Item->Caption();
    lvChannels->Items()->EndUpdate();
}

void TfrmSettings::btnClearChannelsClick(TObject*)
{
    lvChannels->Items()->Clear();
    // What is emptied depends on the group last selected in ChannelList, as none is selected here.
    ChannelList->ClearCurrentGroup();
}

void TfrmSettings::btnPropertiesClick(TObject*)
{
    TListItem* Item = ListExtension->GetSelectedItem();
    _tagChannel* Channel = Item ? ChannelList->GetChannel(Item->Index()) : nullptr;
    if (!Channel)
        return;
    std::unique_ptr<TfrmChannelProperties> Dialog = std::make_unique<TfrmChannelProperties>(this);
    // A plain pointer to a dialog that the local unique_ptr owns; it is reset below before the
    // dialog is destroyed.
    frmChannelProperties = Dialog.get();
    const bool Analog = AppDataModule && AppDataModule->DeviceInfo.Type == 1;
    const bool Ready = Analog ? Dialog->SetChannel(Channel, ATVWrapper) : Dialog->SetChannel(Channel, DTVWrapper);
    // The order counts: the dialog opens only if it could take the channel, and the channel is
    // read back only after OK.
    if (Ready && Dialog->ShowModal() == mrOk && Dialog->GetChannel(Channel))
    {
        Item->SetCaption(Channel->name);
        // Sub item 1 holds the frequency in analog rows but the service type in digital ones, so
        // it is rewritten for analog alone.
        if (Analog)
            if (auto* TV = dynamic_cast<_tagTVChannel*>(Channel); TV && Item->SubItems()->Count() > 1)
                Item->SubItems()->SetStrings(1, TV->FrequencyText());
    }
    frmChannelProperties = nullptr;
}

void TfrmSettings::MakeScanView()
{
    // Drops an overlay left from an earlier scan; deleting a null pointer does nothing.
    delete ScanView;
    ScanView = new TSkinListViewScreenshot(this);
    ScanView->SetName("ScanView");
}

void TfrmSettings::BeginAnalogScanView(_tagScanParams& Params, const String& Caption)
{
    btnStartScan->SetCaption(Text("sScanStop"));
    btnProperties->SetVisible(false);
    btnClearChannels->SetVisible(false);
    // A one-channel range (or a continued scan starting at its end) has no width to divide.
    const int Range = std::max(1, Params.LastChannel - Params.FirstChannel);
    // Adding 1 keeps the step above zero when there are more channels than pixels. Channels 2 to
    // 70 on a gauge 300 wide give 300 / 68 + 1 = 5, so the gauge runs from 10 to 350.
    const int Step = gScanProgress->Width() / Range + 1;
    gScanProgress->SetMinValue(Params.FirstChannel * Step);
    gScanProgress->SetMaxValue(std::max(Params.LastChannel, Params.FirstChannel + 1) * Step);
    gScanProgress->SetValue(Params.FirstChannel * Step);
    gScanProgress->SetVisible(true);
    // Tag carries the step over to ShowAnalogScanProgress, which must scale by the same value.
    gScanProgress->Tag = Step;
    ShowScanOverlay(Caption);
}

void TfrmSettings::ShowAnalogScanProgress(_tagScanParams& Params, const String& Template)
{
    ScanView->SetCaption(
        QELUTILS::FormatString(Template, IntToStr(Params.LastScanned), IntToStr(Params.LastChannel), ""));
    ScanView->UpdateScreenshot();
    ScanView->Repaint();
    const int Step = std::max(1, static_cast<int>(gScanProgress->Tag));
    // Capped at the gauge's maximum, so the loop below does not wait for a value beyond the
    // gauge's range.
    const int Target = std::min(Params.LastScanned * Step, gScanProgress->MaxValue());
    // Milliseconds per gauge unit, longer for wider ranges: 68 channels give 68 * 40 / 69 = 39,
    // while a single-channel range gives 0 and does not sleep.
    const int Pause = std::max(0, (Params.LastChannel - Params.FirstChannel) * 40 / 69);
    while (gScanProgress->Value() < Target)
    {
        gScanProgress->SetValue(gScanProgress->Value() + 1);
        if (Pause > 0)
            Sleep(static_cast<DWORD>(Pause));
        // Keeps the dialog alive while the bar creeps up, which means other handlers can run
        // inside this loop.
        Application->ProcessMessages();
    }
}

void TfrmSettings::BeginDigitalScanView(_tagDVBScanParams&, const String& Caption)
{
    btnStartScan->SetCaption(Text("sScanStop"));
    btnProperties->SetVisible(false);
    btnClearChannels->SetVisible(false);
    ShowScanOverlay(Caption);
}

// Needs the ScanView that MakeScanView created. The overlay is fully set up over the list before
// it is made visible.
void TfrmSettings::ShowScanOverlay(const String& Caption)
{
    ScanView->SetParent(tabChannels);
    ScanView->SetTarget(lvChannels, spSkinPanel1);
    // The data module's shadow picture dims the captured list behind the text.
    if (AppDataModule && AppDataModule->ilShadow && AppDataModule->ilShadow->Count() > 0)
    {
        TBitmap Shadow;
        AppDataModule->ilShadow->GetBitmap(0, &Shadow);
        TPngImage Png;
        Png.Assign(&Shadow);
        ScanView->SetBackground(&Png);
    }
    ScanView->SetCaptionAlignment(taLeftJustify);
    ScanView->SetPicture(Image1->Picture()->Graphic(), ScanPictureTextOffset);
    ScanView->GetFont()->SetSize(8);
    ScanView->SetCaption(Caption);
    ScanView->UpdateScreenshot();
    ScanView->SetVisible(true);
    ScanView->BringToFront();
    ScanView->Repaint();
}

void TfrmSettings::ShowDigitalScanProgress(_tagDVBScanParams* Params)
{
    if (!ScanView)
        return;
    // Null means that the scan is being stopped: the two-column layout gives way to a single
    // closing message.
    if (!Params)
    {
        ScanView->SetSubCaptionText("");
        ScanView->SetCaptionRect(TRect());
        ScanView->SetCaptionAlignment(taLeftJustify);
        ScanView->SetCaption(Text("sScanTermainate"));
    }
    else
    {
        // The columns are laid out on the first call only: labels end at 262 on the left, values
        // start at 280 on the right. Later calls change just the values.
        if (!ScanView->HasSubCaption())
        {
            ScanView->SetCaption(Params->LabelText);
            ScanView->SetCaptionAlignment(taRightJustify);
            ScanView->SetCaptionRect(TRect(92, 132, 262, 204));
            ScanView->SetSubCaption(" ", TRect(280, 132, 350, 204), taLeftJustify);
        }
        // Counted from one: network 4 with base 2 is the third.
        const int Done = Params->CurrentNetwork - Params->BaseNetwork + 1;
        String Value;
        // ATSC shows a percentage, 3 of 12 giving 25; with no networks it shows 100 instead of
        // dividing by zero.
        if (DigitalType == 1)
            Value = QELUTILS::FormatString(Params->NetworkTemplate,
                                           IntToStr(Params->Networks > 0 ? Done * 100 / Params->Networks : 100), "",
                                           IntToStr(Params->Found));
        else
            Value = QELUTILS::FormatString(Params->NetworkTemplate, IntToStr(Done), IntToStr(Params->Networks),
                                           IntToStr(Params->Found));
        // The lines must follow the order of the labels in LabelText: progress, found, video,
        // audio.
        Value += QELUTILS::FormatString(Params->CountTemplate, IntToStr(Params->Video), IntToStr(Params->FreeVideo),
                                        "");
        Value += QELUTILS::FormatString(Params->CountTemplate, IntToStr(Params->Audio), IntToStr(Params->FreeAudio),
                                        "");
        ScanView->SetSubCaptionText(Value);
    }
    ScanView->UpdateScreenshot();
    ScanView->Repaint();
}

void TfrmSettings::EndScanView(TObject* Control)
{
    // Cleared before the delete, so that the member does not keep pointing at a freed control and
    // later progress calls see null.
    if (Control == ScanView)
        ScanView = nullptr;
    delete Control;
    btnProperties->SetVisible(true);
    btnClearChannels->SetVisible(true);
    gScanProgress->SetVisible(false);
    btnStartScan->SetCaption(Text("sScanStart"));
}

// Index is -1 whenever null is returned. A channel that is found still belongs to the data
// module's list, so the caller must not delete it.
_tagChannel* TfrmSettings::FavoriteOf(const _tagChannel* Channel, int& Index)
{
    Index = -1;
    CChannelList* Favorites = AppDataModule ? AppDataModule->GetChannelList() : nullptr;
    if (!Favorites)
        return nullptr;
    Index = Favorites->IndexOf(Channel);
    return Index >= 0 ? Favorites->GetChannel(Index) : nullptr;
}
