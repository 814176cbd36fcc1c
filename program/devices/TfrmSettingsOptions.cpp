// The settings dialog's device-parameter and settings-page controls: audio device, property
// pages, live format texts, LNB list, folders with their free space, time-shift length and the
// buffer estimate.
#include "devices/TfrmSettings.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/AppWindows.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmSettingsParts.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinColors.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/QELUTILSDisks.h"
#include "utils/QELUTILSShell.h"
#include "utils/TextPlacement.h"
#include "vcl/MinimizeName.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsFormat.h"
#include "vcl/TBrush.h"
#include "vcl/TCanvas.h"
#include "vcl/TControlCanvas.h"
#include "vcl/TStrings.h"
#include "vcl/VclMessages.h"
#include "win/Input.h"
#include "win/Rects.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"

#include <cmath>
#include <cstdio>
#include <memory>

using namespace settings_form;

// Lists the chosen device's inputs by selecting each one on the wrapper in turn, because
// GetAudioDeviceInputName takes no index and answers for the selected input. The list is emptied
// before the wrapper check, so without an analog tuner it stays empty.
void TfrmSettings::cmbTVAudioDeviceChange(TObject*)
{
    cmbTVAudioInput->Items()->Clear();
    if (!ATVWrapper)
        return;
    ATVWrapper->SetAudioDeviceNum(cmbTVAudioDevice->ItemIndex());
    for (int i = 0; i < ATVWrapper->GetAudioDeviceInputsCount(); ++i)
    {
        ATVWrapper->SetAudioDeviceInputNum(i);
        cmbTVAudioInput->Items()->Add(ATVWrapper->GetAudioDeviceInputName());
    }
    SetComboIndex(cmbTVAudioInput, ATVWrapper->GetAppliedAudioDeviceInputNum(), false);
    Changed = true;
    ApplyOn();
}

// Gives back what the property-page command took over, however it ends.
struct TPropertyPageRestore
{
    // May be null, in which case only the busy state is given back.
    CHestanWrapper* Tuner;
    bool PreviewBefore;
    ~TPropertyPageRestore()
    {
        // An exception leaving a destructor ends the program, so a failing tuner call is swallowed
        // here; that also lets the busy state below be removed in any case.
        try
        {
            if (Tuner && Tuner->IsPreviewOn() != PreviewBefore)
                Tuner->SetPreview(PreviewBefore);
        }
        catch (...)
        {}
        if (AppDataModule && AppDataModule->Actions)
            AppDataModule->Actions->ExcludeState(stBusy, true);
    }
};

void TfrmSettings::btnAdditionalSettingsClick(TObject*)
{
    if (!ATVWrapper)
        return;
    const bool Preview = HestanWrapper && HestanWrapper->IsPreviewOn();
    // Created before the preview is touched, so each way out of the method, an exception included,
    // brings the preview and the busy state back. It runs at the end of the method, after the
    // error message has been closed.
    TPropertyPageRestore Restore{HestanWrapper, Preview};
    // Answering No does not cancel the command: the page still opens, with the preview left
    // running.
    if (Preview && ShowMessageDlg(Text("msgShowDriverDialog"), 3, {mbYes, mbNo}) == mrYes)
    {
        if (AppDataModule->Actions)
            AppDataModule->Actions->IncludeState(stBusy);
        HestanWrapper->SetPreview(false);
    }
    bool Shown = false;
    // The order 1, 2, 0 is a preference. Only the first available kind is tried; if showing it
    // fails, the others are not attempted and the error message appears.
    for (int Kind : {1, 2, 0})
        if (ATVWrapper->IsPropertyPageAvailable(Kind))
        {
            Shown = ATVWrapper->ShowPropertyPage(Handle(), Kind);
            break;
        }
    if (Shown)
    {
        // The page may have changed what the driver delivers, so the known format is dropped and
        // read anew.
        AppDataModule->Format.Clear();
        lblVideoFormat->SetCaption(AppDataModule->Format.Text);
        lblAudioFormat->SetCaption(AppDataModule->Format.Text);
        lblTSBufferSize->SetCaption(Text("sTSBuferSize"));
        if (AppDataModule->WindowTargets)
            AppDataModule->WindowTargets->StartReadFormatThread();
        // For a digital tuner a zero rate makes txtTimeshiftMaxTimeChange treat the buffer size as
        // unknown until OnFormatReady sets a new rate.
        StreamBitRate = 0;
    }
    else
        ShowMessageDlg(Text("msgShowDriverDialogError"), 3, {mbOK});
}

// Kind 2 is preferred over kind 0. Unlike the analog command, this one leaves the preview and the
// format texts alone and ignores the result of showing the page.
void TfrmSettings::btnDTVTunerAdditionalClick(TObject*)
{
    if (!DTVWrapper)
        return;
    if (DTVWrapper->IsPropertyPageAvailable(2))
        DTVWrapper->ShowPropertyPage(Handle(), 2);
    else if (DTVWrapper->IsPropertyPageAvailable(0))
        DTVWrapper->ShowPropertyPage(Handle(), 0);
}

void TfrmSettings::OnFormatReady()
{
    if (!AppDataModule)
        return;
    const __tagFormat& Format = AppDataModule->Format;
    lblVideoFormat->SetCaption(VideoFormatText(Format));
    lblAudioFormat->SetCaption(AudioFormatText(Format));
    lblTSBufferSize->SetCaption(Text("sTSBuferSize"));
    // The rate has to be set before ShowFolders and the time-shift handler run, since both
    // calculate with it. The sum of the streams' rates, say 4000000 + 192000 = 4192000, is only
    // the fallback for EstimateBitRate.
    StreamBitRate = EstimateBitRate((Format.HasVideo ? Format.VideoBitrate : 0) +
                                    (Format.HasAudio ? Format.AudioBitrate : 0));
    lblVideoFormat->Refresh();
    lblAudioFormat->Refresh();
    lblTSBufferSize->Refresh();
    ShowFolders();
    txtTimeshiftMaxTimeChange(txtTimeshiftMaxTime);
    // Has to stay after the time-shift handler, which ends in ApplyOn: a format arriving is not an
    // edit by the user.
    btnApply->SetEnabled(false);
}

std::int32_t TfrmSettings::EstimateBitRate(std::int32_t Otherwise) const
{
    // The streams' own rates leave out what they do not state (an MPEG-2 picture stream gives
    // none), and the fixed rates of the standards are guesses: the measured rate is the buffer's.
    const std::int32_t Measured = HestanWrapper ? HestanWrapper->GetStreamBitRate() : 0;
    // Zero stands for "nothing measured", which is also the result without a tuner object.
    return Measured > 0 ? Measured : Otherwise;
}

String TfrmSettings::VideoFormatText(const __tagFormat& Format)
{
    if (!Format.HasVideo)
        return Format.Text;
    // The kbps figure is cut, not rounded (4999999 gives 4999), while the frame rate keeps at most
    // two decimals: 25 shows as "25" and 29.97 as "29.97".
    return Format.VideoCodec + " - " + IntToStr(Format.VideoBitrate / 1000) + " kbps, " + IntToStr(Format.Width) + "x" +
           IntToStr(Format.Height) + ", " + FormatFloat("#0.##", Format.FrameRate) + " fps";
}

String TfrmSettings::AudioFormatText(const __tagFormat& Format)
{
    if (!Format.HasAudio)
        return Format.Text;
    static const char* const Channels[] = {"1 (Mono)", "2 (Stereo)", "2.1", "3.0", "3.1", "2.2",
                                           "3.2",      "4.1",        "5.1", "3.0", "5.2", "7.1"};
    // Channels is a one-based position in the table, not a number to print: 9 gives "5.1". Values
    // outside 1 to 12 show "-" instead of reading past the table.
    const String ChannelText = Format.Channels >= 1 && Format.Channels <= 12 ? String(Channels[Format.Channels - 1])
                                                                             : String("-");
    return Format.AudioCodec + " - " + IntToStr(Format.AudioBitrate / 1000) + " kbps, " + IntToStr(Format.SampleRate) +
           " Hz, " + ChannelText;
}

void TfrmSettings::cmbATSCTuneTypeClick(TObject*)
{
    if (DigitalType == 1)
        ApplyOn();
}

void TfrmSettings::cmbDVBSLNBParamsChange(TObject*)
{
    // Changed is set here and for the audio device, whereas ComboBoxPropChange and
    // chUseDefaultTunerClick only call ApplyOn.
    Changed = true;
    ApplyOn();
}

void TfrmSettings::cmbDVBSLNBParamsClick(TObject*)
{
    // Selections from code raise OnClick too: only a pick from the open list opens the dialog.
    if (cmbDVBSLNBParams->ItemIndex() != LNBCustomItem || !ComboDroppedDown)
        return;
    // Cleared before the modal dialog runs, so that another click event raised meanwhile stops at
    // the check above instead of opening a second dialog.
    ComboDroppedDown = false;
    std::unique_ptr<TfrmLNBSettings> Dialog = std::make_unique<TfrmLNBSettings>(this);
    TfrmLNBSettings::ToForm(Dialog.get(), LNBParams);
    // LNBParams is written only on OK; any other way of closing keeps the previous custom values.
    if (Dialog->ShowModal() == mrOk)
        TfrmLNBSettings::FromForm(Dialog.get(), LNBParams);
    // The custom row's text is drawn from LNBParams, so it must be repainted even though the
    // selected item has not changed.
    cmbDVBSLNBParams->Invalidate();
}

void TfrmSettings::cmbDVBSLNBParams_DrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State)
{
    TCanvas* Canvas = cmbDVBSLNBParams->Canvas();
    // The focused item: the chosen one on the closed combo while it has the focus, the
    // highlighted row of the open list.
    if (State.Contains(odFocused))
    {
        TRect Focus = Rect;
        InflateRect(&Focus, 1, 1);
        if (TspSkinData* Skin = FormSkin())
            Canvas->Brush()->SetColor(Skin->SkinColors().cHighLight);
        Canvas->FillRect(Focus);
    }
    // Centres the text in the row using one fixed sample, so the rows line up whatever letters
    // they hold: a 20 pixel row with 13 pixel text starts 3 pixels down.
    const int Top = Rect.top + (Rect.Height() - Canvas->TextHeight("ASD")) / 2;
    String Caption = Index >= 0 && Index < cmbDVBSLNBParams->Items()->Count()
                         ? cmbDVBSLNBParams->Items()->Strings(Index)
                         : String();
    // The custom set under the window's own words for it while it keeps the record's own name.
    if (Index == LNBCustomItem)
        Caption = TfrmLNBSettings::Describe(
            LNBParams,
            LNBParams.Name == TfrmLNBSettings::_tagDVBSLNBParams().Name ? Text("sLNBCustom") : LNBParams.Name,
            Text("sLNBSwitch"));
    // Without a clear brush TextOut would paint its own background over the highlight filled
    // above.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextOut(Rect.left + 2, Top, Caption);
}

std::int64_t TfrmSettings::FolderDiskFree(const String& Folder)
{
    std::uint64_t Free = 0;
    // An empty folder and a failed query both give 0, which txtTimeshiftMaxTimeChange takes as
    // "not known" and does not hold against the chosen length.
    if (Folder.empty() || !QELUTILS::GetDiskFreeSpaceA(Folder, Free))
        return 0;
    return static_cast<std::int64_t>(Free);
}

void TfrmSettings::ShowFolders()
{
    if (!AppDataModule)
        return;
    _tagPaths& Paths = AppDataModule->Paths;
    const String FreeText = Text("cFreeSpace");
    struct TRow
    {
        TspSkinEdit* Edit;
        TspSkinStdLabel* Label;
        const String& Folder;
        // Recordings and the time-shift buffer grow with the stream, so their free-space texts are
        // given the bit rate; snapshots do not.
        bool WithRate;
    };
    const TRow Rows[] = {{txtRecordPath, lblRecordFreeeSpace, Paths.RecordFolder, true},
                         {txtSnapshotsPath, lblSnapshotsFreeSpace, Paths.SnapshotsFolder, false},
                         {txtTimeshiftPath, lblTimeshiftFreeSpace, Paths.TimeshiftFolder, true}};
    for (const TRow& Row : Rows)
    {
        Row.Edit->SetText(Row.Folder);
        // The hint keeps the full path, because the text may be replaced by a shortened one.
        // btnOpenPathClick reads the folders back from the hints.
        Row.Edit->SetHint(Row.Folder);
        Row.Label->SetCaption(FreeText + QELUTILS::DrivePart(Row.Folder) + ": " +
                              Paths.GetFreeSpaceText(Row.Folder, Row.WithRate ? StreamBitRate : 0, Row.WithRate));
        // PathEditWndProc shortens the text when this arrives. An edit without a window is
        // skipped, since asking for its handle would create the window.
        if (Row.Edit->HandleAllocated())
            PostMessage(Row.Edit->Handle(), WM_SHOWSHORTPATH, 0, 0);
    }
}

// A filled FSavedProcs entry also marks its edit as hooked, so repeated calls do nothing. Hooking
// twice would save the dialog's own handler as the original, and it would then call itself without
// end. The installed handler holds this, so it must be removed before the form goes away.
void TfrmSettings::HookPathEdits(bool Hook)
{
    TspSkinEdit* Edits[] = {txtRecordPath, txtSnapshotsPath, txtTimeshiftPath};
    for (int i = 0; i < 3; ++i)
    {
        if (Hook && !FSavedProcs[i])
        {
            FSavedProcs[i] = Edits[i]->WindowProc();
            Edits[i]->SetWindowProc([this, i](TMessage& Message) { PathEditWndProc(i, Message); });
        }
        else if (!Hook && FSavedProcs[i])
        {
            Edits[i]->SetWindowProc(FSavedProcs[i]);
            FSavedProcs[i] = nullptr;
        }
    }
}

// Shows the full folder while the edit has the focus and a shortened one otherwise. The folder
// comes from Paths, not from the edit, whose text may already be shortened. Which follows the
// order of the edits in HookPathEdits.
void TfrmSettings::PathEditWndProc(int Which, TMessage& Message)
{
    TspSkinEdit* Edits[] = {txtRecordPath, txtSnapshotsPath, txtTimeshiftPath};
    TspSkinEdit* Edit = Edits[Which];
    String Folder;
    if (AppDataModule)
    {
        const _tagPaths& Paths = AppDataModule->Paths;
        Folder = Which == 0 ? Paths.RecordFolder : Which == 1 ? Paths.SnapshotsFolder : Paths.TimeshiftFolder;
    }
    const auto Shortened = [&] {
        TControlCanvas FormCanvas;
        FormCanvas.SetControl(this);
        // Measured on the form's canvas, leaving 10 pixels of the edit's width unused: an edit 300
        // wide gets a path of at most about 290.
        return MinimizeName(Folder, &FormCanvas, Edit->Width() - 10);
    };
    switch (Message.Msg)
    {
    case WM_SETFOCUS:
        Edit->SetText(Folder);
        break;
    case WM_KILLFOCUS:
        Edit->SetText(Shortened());
        break;
    // The dialog's own message: it is answered here and not passed on to the edit's original
    // procedure.
    case WM_SHOWSHORTPATH:
        Edit->SetText(Shortened());
        Message.Result = 0;
        return;
    default:
        break;
    }
    if (FSavedProcs[Which])
        FSavedProcs[Which](Message);
}

void TfrmSettings::btnOpenPathClick(TObject* Sender)
{
    auto* Button = dynamic_cast<TControl*>(Sender);
    if (!Button)
        return;
    TspSkinEdit* Edit = Button->Tag == 1 ? txtRecordPath : Button->Tag == 2 ? txtSnapshotsPath : txtTimeshiftPath;
    std::string Folder = Edit->Hint();
    if (Folder.empty())
        return;
    if (!QELUTILS::SelectDirectory(Text("sSelectDirectory"), Folder, QELUTILS::QELSelDirParam(0x6E), Handle()))
        return;
    // The hint has to be updated first, because SetFolders takes all three folders from the hints;
    // ShowFolders then shows what Paths holds.
    Edit->SetHint(Folder);
    AppDataModule->Paths.SetFolders(txtRecordPath->Hint(), txtSnapshotsPath->Hint(), txtTimeshiftPath->Hint());
    ShowFolders();
}

void TfrmSettings::txtTimeshiftMaxTimeKeyPress(TObject*, char& Key)
{
    TspSkinMaskEdit* Edit = txtTimeshiftMaxTime;
    String Text_ = Edit->EditText();
    if (Key >= '0' && Key <= '9')
    {
        // A digit is accepted only when it overwrites exactly one selected character. The change
        // is tried on a copy of the text; the edit itself inserts the key if this method leaves it
        // alone.
        if (Edit->SelLength() == 1 && Edit->SelStart() < static_cast<int>(Text_.size()))
        {
            Text_[static_cast<size_t>(Edit->SelStart())] = Key;
            std::replace(Text_.begin(), Text_.end(), '_', '0');
            // Two-digit texts compare like numbers, which keeps minutes and seconds below 60.
            // Typing 7 at position 3 of "00:__:__" is tried as "00:70:00" and swallowed, whereas 5
            // gives "00:50:00" and passes.
            if (TimeTextToMs(Text_) >= 0 && Text_.size() == 8 && Text_.substr(3, 2) < "60" && Text_.substr(6, 2) < "60")
                return;
        }
        Key = 0;
        return;
    }
    if (Key == '\b' || Key == '.')
    {
        const int Start = Edit->SelStart();
        const int Length = Edit->SelLength();
        bool Replaced = false;
        // Fills the blanks from the cursor onwards: with the cursor at 3, "01:__:__" becomes
        // "01:00:00". A negative start is raised to 0, as it would turn into a huge index
        // otherwise.
        for (size_t i = static_cast<size_t>(std::max(0, Start)); i < Text_.size(); ++i)
            if (Text_[i] == '_' || Text_[i] == ' ')
            {
                Text_[i] = '0';
                Replaced = true;
            }
        if (Replaced)
        {
            Edit->SetEditText(Text_);
            // Setting the text may move the cursor, so the selection is put back. The key is not
            // cleared on this path and still reaches the edit.
            Edit->SetSelStart(Start);
            Edit->SetSelLength(Length);
            return;
        }
        Key = 0;
        return;
    }
    Key = 0;
}

void TfrmSettings::txtTimeshiftMaxTimeKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key != VK_DELETE)
        return;
    const int Start = txtTimeshiftMaxTime->SelStart();
    const int Length = txtTimeshiftMaxTime->SelLength();
    // Delete acts as typing 0 over the selected character, going through the same checks as a
    // typed digit. The selection is then restored so the cursor does not advance, and Key is
    // changed so that the edit's own deletion does not run.
    txtTimeshiftMaxTime->Perform(WM_CHAR, '0', 0);
    txtTimeshiftMaxTime->SetSelStart(Start);
    txtTimeshiftMaxTime->SetSelLength(Length);
    Key = '0';
}

void TfrmSettings::txtTimeshiftMaxTimeChange(TObject*)
{
    const bool Known = (AppDataModule && AppDataModule->Format.HasVideo) || (DigitalType != 0 && StreamBitRate != 0);
    const String EditText = txtTimeshiftMaxTime->EditText();
    // A partly filled mask still holds '_' or blanks and is not a time yet; the label then keeps
    // its last text and colour.
    if (Known && AppDataModule && EditText.find('_') == String::npos && EditText.find(' ') == String::npos)
    {
        const std::int32_t Length = TimeTextToMs(txtTimeshiftMaxTime->Text());
        // Megabytes: ms to seconds, times bits per second, divided by 8 * 1048576. For 1800000 ms
        // at 3000000 bit/s that is about 643.7. Starting with the factor 0.001 makes the product a
        // double, since the two integers multiplied would overflow 32 bits.
        const double Estimate = Length * 0.001 * StreamBitRate / 8388608.0;
        // The buffer files go to the time-shift folder: its drive is the one that must hold them.
        const std::int64_t Free = FolderDiskFree(AppDataModule->Paths.TimeshiftFolder);
        // An estimate of zero never fits, while unknown free space (0) does not count against the
        // length.
        const bool Fits = Estimate > 0 && (Free == 0 || static_cast<double>(Free) / 1048576.0 >= Estimate);
        lblTSBufferSize->SetSkinDataName(Fits ? "stdlabeldis" : "stdlabelerr");
        const auto Bytes = static_cast<std::int64_t>(Length * 0.001 * StreamBitRate / 8);
        lblTSBufferSize->SetCaption(Text("sTSBuferSize") + AppDataModule->Paths.SizeToText(Bytes, 2));
    }
    ApplyOn();
}

void TfrmSettings::ComboBoxPropChange(TObject*)
{
    ApplyOn();
}

void TfrmSettings::chUseDefaultTunerClick(TObject*)
{
    ApplyOn();
}
