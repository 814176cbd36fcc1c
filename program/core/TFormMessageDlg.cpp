/*
 * Shows the program's modal message box and returns the modal result of the button that closed it.
 * The two functions at the end build a form, give it the text, type and buttons in that order, and
 * run it with ShowModal. While it is set up and shown, the form fits its size to the text, keeps
 * the icon and text centred, and can count down to closing itself. Clicks, keys and the timer all
 * end the box by setting the modal result. A counter shared by all boxes keeps MessageDlgActive
 * true until the last open one has closed.
 */
#include "core/TFormMessageDlg.h"

#include "utils/QELUTILSShell.h"

#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/MessageDlgIcons.h"
#include "core/TMessageTextView.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "vcl/StdCtrlsDraw.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TBitmap.h"
#include "vcl/TFont.h"
#include "vcl/TImage.h"
#include "vcl/TPanel.h"
#include "vcl/TPicture.h"
#include "vcl/TScreen.h"
#include "vcl/TSizeConstraints.h"
#include "vcl/TStringList.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/Shell.h"
#include "win/WindowLifetime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

bool MessageDlgActive = false;

namespace
{
// How many boxes are open: a box over another must not clear the flag while the other is open.
int OpenBoxes = 0;

// One row ties a member of the button set to its language key, default caption and modal result.
// The type captions reuse the layout for their key and caption alone; their Button and Result are
// never read.
struct TButtonInfo
{
    TMsgDlgBtn Button;
    const char* Key;
    const char* Caption;
    TModalResult Result;
};

// Row order of ShowMessageDlg.
const TButtonInfo BasicButtons[] = {
    {mbOK, "IDS_1", "OK", mrOk},
    {mbYes, "IDS_2", "Yes", mrYes},
    {mbYesToAll, "IDS_3", "Yes to all", mrYesToAll},
    {mbNo, "IDS_4", "No", mrNo},
    {mbNoToAll, "IDS_5", "No to all", mrNoToAll},
    {mbCancel, "IDS_6", "Cancel", mrCancel},
    {mbAbort, "IDS_7", "Abort", mrAbort},
    {mbRetry, "IDS_8", "Retry...", mrRetry},
    {mbIgnore, "IDS_9", "Ignore", mrIgnore},
    {mbHelp, "IDS_10", "Help", mrHelp},
    {mbAll, "IDS_11", "All", mrAll},
};

// Row order of ShowMessageDlgEx: the program's own buttons after No to all, Cancel last.
const TButtonInfo ExtendedButtons[] = {
    {mbOK, "IDS_1", "OK", mrOk},
    {mbYes, "IDS_2", "Yes", mrYes},
    {mbYesToAll, "IDS_3", "Yes to all", mrYesToAll},
    {mbNo, "IDS_4", "No", mrNo},
    {mbNoToAll, "IDS_5", "No to all", mrNoToAll},
    {mbSave, "IDS_18", "Save", mrSave},
    {mbSaveAll, "IDS_19", "Save all", mrSaveAll},
    {mbSaveAs, "IDS_20", "Save as...", mrSaveAs},
    {mbNotSave, "IDS_21", "Not save", mrNotSave},
    {mbOpen, "IDS_22", "Open", mrOpen},
    {mbOpenFolder, "IDS_23", "Open folder", mrOpenFolder},
    {mbAbort, "IDS_7", "Abort", mrAbort},
    {mbRetry, "IDS_25", "Retry", mrRetry},
    {mbIgnore, "IDS_9", "Ignore", mrIgnore},
    {mbHelp, "IDS_10", "Help", mrHelp},
    {mbAll, "IDS_11", "All", mrAll},
    {mbCancel, "IDS_6", "Cancel", mrCancel},
};

// Captions of the four types.
const TButtonInfo TypeCaptions[] = {
    {mbOK, "IDS_33", "Warning", 0},
    {mbOK, "IDS_34", "Error", 0},
    {mbOK, "IDS_35", "Information", 0},
    {mbOK, "IDS_36", "Confirmation", 0},
};

const char* const CheckBoxCaption = "Don't show this message again";

} // namespace

// Creates every control up front, with the icons and the check box hidden and no buttons yet; the
// setters and CreateButtons fill in the rest before the box is shown.
TFormMessageDlg::TFormMessageDlg(TComponent* AOwner)
    : TForm(AOwner), FSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr)
{
    SetName("FormMessageDlg");
    // Taken now, while the window that asks is still the active one; once the box is shown, the
    // box itself would be found here.
    if (Screen)
        if (TCustomForm* Active = Screen->ActiveForm(); Active && Active->HandleAllocated())
            FOwnerWindow = Active->Handle();
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{});
    SetPosition(poMainFormCenter);
    SetKeyPreview(true);
    SetColor(clBtnFace);
    Constraints()->SetMinWidth(280);
    Constraints()->SetMaxWidth(640);
    Constraints()->SetMinHeight(140);
    Constraints()->SetMaxHeight(480);
    FSkinForm = new TspDynamicSkinForm(this);
    FSkinForm->SetSizeable(false);
    FSkinForm->SetSysMenu(false);
    FSkinForm->SetSkinData(FSkinData);
    SetClientWidth(307);
    SetClientHeight(136);

    FpnlButtons = new TPanel(this);
    FpnlButtons->SetName("pnlButtons");
    FpnlButtons->SetParent(this);
    FpnlButtons->SetBevelOuter(bvNone);
    FpnlButtons->SetParentColor(true);
    FpnlButtons->SetCaption("");
    FpnlButtons->SetBounds(0, 94, 307, 42);
    FpnlButtons->SetAlign(alBottom);
    FpnlButtons->OnResize = TNotifyEvent(this, &TFormMessageDlg::pnlButtonsResize);

    FBevel = new TBevel(this);
    FBevel->SetName("Bevel");
    FBevel->SetParent(this);
    FBevel->SetShape(bsTopLine);
    FBevel->SetBounds(0, 92, 307, 2);
    FBevel->SetAlign(alBottom);

    FpnlMain = new TPanel(this);
    FpnlMain->SetName("pnlMain");
    FpnlMain->SetParent(this);
    FpnlMain->SetBevelOuter(bvNone);
    FpnlMain->SetCaption("");
    FpnlMain->SetColor(clWindow);
    FpnlMain->SetAlign(alClient);
    FpnlMain->OnResize = TNotifyEvent(this, &TFormMessageDlg::pnlMainResize);

    // All four pictures lie at the same place and are painted once, on the panel's own colour;
    // SetMessageType later shows at most one.
    for (int Type = 0; Type < 4; ++Type)
    {
        auto* Icon = new TImage(this);
        Icon->SetParent(FpnlMain);
        Icon->SetBounds(Margin, 8, MessageDlgIcons::IconSize, MessageDlgIcons::IconSize);
        MessageDlgIcons::Paint(Icon->Picture()->Bitmap(), Type, clWindow);
        Icon->SetVisible(false);
        FIcons[Type] = Icon;
    }

    FedMsg = new TMessageTextView(this);
    FedMsg->SetName("edMsg");
    FedMsg->SetParent(FpnlMain);
    FedMsg->SetBounds(64, 8, 235, 57);
    FedMsg->OnResizeRequest = TResizeRequestEvent(this, &TFormMessageDlg::edMsgResizeRequest);
    FedMsg->OnLink = TLinkEvent(this, &TFormMessageDlg::edMsgLink);
    FedMsg->OnEnter = TNotifyEvent(this, &TFormMessageDlg::edMsgEnter);

    FchbCheck = new TspSkinCheckRadioBox(this);
    FchbCheck->SetName("chbCheck");
    FchbCheck->SetSkinData(FSkinData);
    FchbCheck->SetSkinDataName("checkbox");
    FchbCheck->SetParent(FpnlMain);
    FchbCheck->SetBounds(61, 71, 235, 18);
    FchbCheck->SetAnchors(TAnchors{akLeft, akBottom});
    FchbCheck->SetCaption(CheckBoxCaption);
    FchbCheck->SetVisible(false);

    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(1000);
    FTimer->SetOnTimer(TNotifyEvent(this, &TFormMessageDlg::TimerTimer));

    FsiLang = new TsiLang(this, "FormMessageDlg");
    // Keys that occur in both tables carry the same caption in each, so registering them twice
    // changes nothing. Retry differs between the tables and therefore has two keys, IDS_8 and
    // IDS_25.
    for (const auto& Info : BasicButtons)
        FsiLang->SetDefaultText(Info.Key, Info.Caption);
    for (const auto& Info : ExtendedButtons)
        FsiLang->SetDefaultText(Info.Key, Info.Caption);
    for (const auto& Info : TypeCaptions)
        FsiLang->SetDefaultText(Info.Key, Info.Caption);
    FsiLang->AddProperty("chbCheck", "Caption", CheckBoxCaption,
                         [this](const String& Text) { FchbCheck->SetCaption(Text); });
    // Linked only after the default texts and the check box caption are registered. Without the
    // language module the box works unlinked, on its defaults.
    if (LanguageData)
        FsiLang->SetLangDispatcher(LanguageData->LangDispatcher());
}

TFormMessageDlg::~TFormMessageDlg()
{
    // Covers a box destroyed without having been closed, which would otherwise stay counted; after
    // a normal close this does nothing.
    MarkClosed();
    // The controls go after this part of the form: none may call back into it meanwhile.
    FpnlMain->OnResize = nullptr;
    FpnlButtons->OnResize = nullptr;
    FedMsg->OnResizeRequest = nullptr;
    FedMsg->OnLink = nullptr;
    FedMsg->OnEnter = nullptr;
    for (TspSkinButton* Button : FButtons)
    {
        Button->OnClick = nullptr;
        Button->OnEnter = nullptr;
    }
    FTimer->SetOnTimer(nullptr);
    // The dispatcher belongs to the language module and not to this box, so the link is cut before
    // the box goes.
    FsiLang->SetLangDispatcher(nullptr);
}

// Makes the window that was active at construction the owner, which keeps the box above it. The
// handle is tested again because that window may have been destroyed before this one is created.
void TFormMessageDlg::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    if (FOwnerWindow && IsWindow(FOwnerWindow))
        Params.WndParent = FOwnerWindow;
}

// Fits the box to a text of a single line; a text of several lines leaves the size to
// edMsgResizeRequest. Spare is the room left beside the text: with 60 spare pixels the box becomes
// 60 narrower and 60 / SizeRatio lower. A negative Spare makes it larger by the same rule. The
// size limits set in the constructor still apply.
void TFormMessageDlg::SetMessageText(const String& Text)
{
    FedMsg->SetText(Text);
    if (FedMsg->LineCount() != 1)
        return;
    const int TextWidth = vcl_stdctrls::MeasureText(Font(), Text, TTextFormat()).cx;
    const int Spare = FedMsg->ClientWidth() - (TextWidth + Margin);
    SetWidth(Width() - Spare);
    SetHeight(Height() - static_cast<int>(std::lround(Spare / SizeRatio)));
}

// A type outside 0 to 3 gets no icon, so the text moves into the icon's place with 14 pixels free
// on either side, which is the 28 taken off the width.
void TFormMessageDlg::SetMessageType(int Type)
{
    FMessageType = Type;
    const bool HasIcon = Type >= 0 && Type < 4;
    for (int I = 0; I < 4; ++I)
        FIcons[I]->SetVisible(HasIcon && I == Type);
    if (HasIcon)
        CenterIcons();
    else
    {
        FedMsg->SetLeft(14);
        FedMsg->SetWidth(FpnlMain->Width() - 28);
    }
    UpdateCaption();
}

// Only stores and displays the seconds; the timer starts in DoShow, and a value below 1 means no
// countdown.
void TFormMessageDlg::SetCountdown(int Seconds)
{
    FCountdown = Seconds;
    UpdateCaption();
}

// Type 1 with 5 seconds left gives "Error (5)" in the default texts. A type without a caption of
// its own shows the application's title, or nothing when there is no application object.
void TFormMessageDlg::UpdateCaption()
{
    String Text = FMessageType >= 0 && FMessageType < 4 ? FsiLang->GetTextOrDefault(TypeCaptions[FMessageType].Key)
                  : Application                         ? Application->Title()
                                                        : String();
    if (FCountdown >= 1)
        Text += " (" + std::to_string(FCountdown) + ")";
    SetCaption(Text);
}

// Builds the row in table order, whatever order the caller added the set's members in, with the
// custom buttons after it. Each call appends to FButtons, so it is meant to run once per box.
void TFormMessageDlg::CreateButtons(TQELMsgDlgButtons Buttons, bool Extended, const std::vector<String>& CustomButtons,
                                    int DefaultButton)
{
    struct TNewButton
    {
        String Caption;
        TModalResult Result;
    };
    std::vector<TNewButton> Row;
    if (Extended)
    {
        for (const auto& Info : ExtendedButtons)
            if (Buttons.Contains(Info.Button))
                Row.push_back({FsiLang->GetTextOrDefault(Info.Key), Info.Result});
    }
    else
    {
        for (const auto& Info : BasicButtons)
            if (Buttons.Contains(Info.Button))
                Row.push_back({FsiLang->GetTextOrDefault(Info.Key), Info.Result});
    }
    // The third custom button returns mrCustomButton + 2, so a caller gets its list index back by
    // subtracting mrCustomButton.
    for (size_t I = 0; I < CustomButtons.size(); ++I)
        Row.push_back({CustomButtons[I], mrCustomButton + static_cast<TModalResult>(I)});

    for (const TNewButton& New : Row)
    {
        auto* Button = new TspSkinButton(this);
        Button->SetSkinData(FSkinData);
        Button->SetSkinDataName("resizebutton");
        Button->SetTabStop(true);
        Button->SetParent(FpnlButtons);
        Button->SetCaption(New.Caption);
        // The tag carries the modal result to ButtonClick, so one handler serves the whole row.
        Button->Tag = New.Result;
        Button->SetBounds(0, (FpnlButtons->Height() - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
        Button->SetAnchors(TAnchors{akLeft});
        Button->OnClick = TNotifyEvent(this, &TFormMessageDlg::ButtonClick);
        Button->OnEnter = TNotifyEvent(this, &TFormMessageDlg::ButtonEnter);
        FButtons.push_back(Button);
    }
    // A row of n buttons needs n + 1 margins, one on each side of every button. The box is only
    // widened for it, never narrowed.
    const int Needed = Margin + (ButtonWidth + Margin) * static_cast<int>(FButtons.size());
    if (ClientWidth() < Needed)
        SetClientWidth(Needed);
    // Called directly because a box that was already wide enough is not resized, and the buttons
    // would all stay at the left edge.
    LayoutButtons();
    if (!FButtons.empty())
    {
        // DefaultButton is a position in the finished row, custom buttons included: with Yes, No
        // and one custom button, 2 is the custom one. A position outside the row falls back to the
        // first button.
        const size_t Focused = DefaultButton >= 0 && static_cast<size_t>(DefaultButton) < FButtons.size()
                                   ? DefaultButton
                                   : 0;
        FFocusedButton = FButtons[Focused];
        SetActiveControl(FFocusedButton);
    }
}

// Centres the row as a whole. RowWidth includes the outer margins, so the first button starts one
// Margin inside the row and each next one ButtonWidth + Margin further on.
void TFormMessageDlg::LayoutButtons()
{
    const int Count = static_cast<int>(FButtons.size());
    const int RowWidth = Margin + (ButtonWidth + Margin) * Count;
    const int Top = (FpnlButtons->Height() - ButtonHeight) / 2;
    for (int I = 0; I < Count; ++I)
        FButtons[I]->SetBounds((FpnlButtons->ClientWidth() - RowWidth) / 2 + I * (ButtonWidth + Margin) + Margin, Top,
                               ButtonWidth, ButtonHeight);
}

// Moves the hidden icons too, so whichever one is shown is already in place.
void TFormMessageDlg::CenterIcons()
{
    for (TImage* Icon : FIcons)
        Icon->SetTop((FpnlMain->Height() - Icon->Height()) / 2);
}

// A non-zero modal result ends ShowModal, which then returns it to the caller.
void TFormMessageDlg::ButtonClick(TObject* Sender)
{
    if (auto* Button = dynamic_cast<TspSkinButton*>(Sender))
        SetModalResult(static_cast<TModalResult>(Button->Tag));
}

// Remembers the last focused button, so that edMsgEnter can hand the focus back to it.
void TFormMessageDlg::ButtonEnter(TObject* Sender)
{
    if (auto* Button = dynamic_cast<TspSkinButton*>(Sender))
        FFocusedButton = Button;
}

// Enlarges the box until the text fits with 20 pixels to spare, not counting a visible check box.
// With a text 100 high and a panel 94 high and no check box, Grow is 100 - 94 + 20 = 26, so the
// form becomes 26 higher. A text that needs less room than there is does not shrink the box.
void TFormMessageDlg::edMsgResizeRequest(TObject*, const TRect& Rect)
{
    // The size changes below can bring another request before this one is done; the flag ignores
    // it and also holds back the centring in pnlMainResize.
    if (FInResizeRequest)
        return;
    FInResizeRequest = true;
    FedMsg->SetBoundsRect(Rect);
    const int CheckHeight = FchbCheck->Visible() ? FchbCheck->Height() : 0;
    const int Available = FpnlMain->Height() - CheckHeight;
    if (Available != Rect.Height() + 20)
    {
        const int Grow = Rect.Height() - Available + 20;
        if (Grow >= 0)
        {
            // By the whole shortfall, so that every line of a long text (a long path) is inside
            // the box, within its size limits.
            SetHeight(Height() + Grow);
            // The width follows the new height by SizeRatio but never drops below what it was, so
            // a row of buttons keeps its room.
            SetWidth(std::max(Width(), static_cast<int>(std::lround(Height() * SizeRatio))));
        }
    }
    // Done once the size is final, since pnlMainResize skipped it while the flag was set.
    CenterText();
    FInResizeRequest = false;
}

// Centres the text in the part of the panel that a visible check box leaves free; a hidden one
// takes no room.
void TFormMessageDlg::CenterText()
{
    const int CheckHeight = FchbCheck->Visible() ? FchbCheck->Height() : 0;
    FedMsg->SetTop((FpnlMain->Height() - CheckHeight - FedMsg->Height()) / 2);
}

// The event gives only a range, so the link's text is fetched by selecting it. Nothing opens
// unless OpenableWebAddress returns an address for it.
void TFormMessageDlg::edMsgLink(TObject*, int Start, int Length)
{
    FedMsg->SetSelStart(Start);
    FedMsg->SetSelLength(Length);
    const String Address = QELUTILS::OpenableWebAddress(FedMsg->SelText());
    if (!Address.empty())
        Launcher::Open(Address);
}

void TFormMessageDlg::edMsgEnter(TObject*)
{
    // The message never keeps the focus: the focused button goes on answering the keyboard.
    if (FFocusedButton && FFocusedButton->CanFocus())
        FFocusedButton->SetFocus();
    else if (FpnlMain->CanFocus())
        FpnlMain->SetFocus();
}

void TFormMessageDlg::pnlMainResize(TObject*)
{
    // The box narrowed to a short text, or grew: the icon and the text stay in the middle.
    CenterIcons();
    if (!FInResizeRequest)
        CenterText();
}

void TFormMessageDlg::pnlButtonsResize(TObject*)
{
    LayoutButtons();
}

// Runs once a second. From 3, the first two ticks show 2 and 1; the third stops the timer and
// closes the box as if it had been cancelled.
void TFormMessageDlg::TimerTimer(TObject*)
{
    --FCountdown;
    if (FCountdown < 1)
    {
        FTimer->SetEnabled(false);
        SetModalResult(mrCancel);
    }
    UpdateCaption();
}

// KeyPreview lets the form see these keys before the focused control. Escape cancels even when the
// row has no Cancel button, so callers must expect mrCancel from any box. Setting Key to 0 marks
// the key as used.
void TFormMessageDlg::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
    {
        Key = 0;
        SetModalResult(mrCancel);
        return;
    }
    if (Key == VK_RETURN)
    {
        // Enter clicks a button only when that button has the focus; with the focus elsewhere, on
        // the check box for example, the key goes on to the base class.
        auto Focused = std::find(FButtons.begin(), FButtons.end(), ActiveControl());
        if (Focused != FButtons.end())
        {
            Key = 0;
            (*Focused)->Click();
            return;
        }
    }
    TForm::KeyDown(Key, Shift);
}

// The countdown starts here and not in SetCountdown, so the time spent building the box is not
// taken from it. The box is counted before the base class runs, so an OnShow handler already finds
// MessageDlgActive set.
void TFormMessageDlg::DoShow()
{
    if (FCountdown >= 1)
        FTimer->SetEnabled(true);
    FedMsg->Invalidate();
    MarkShown();
    TForm::DoShow();
}

// The base class goes first because a close handler may change Action to caNone; the box then
// stays open and has to stay counted.
void TFormMessageDlg::DoClose(TCloseAction& Action)
{
    TForm::DoClose(Action);
    if (Action != caNone)
        MarkClosed();
}

// FCounted makes sure that one box adds to the counter once, even if it is shown again without
// having closed.
void TFormMessageDlg::MarkShown()
{
    if (FCounted)
        return;
    FCounted = true;
    ++OpenBoxes;
    MessageDlgActive = true;
}

// Called from both DoClose and the destructor; the second call finds FCounted false and does
// nothing. With two boxes open, closing one takes the counter from 2 to 1 and the flag stays true.
void TFormMessageDlg::MarkClosed()
{
    if (!FCounted)
        return;
    FCounted = false;
    --OpenBoxes;
    MessageDlgActive = OpenBoxes > 0;
}

// The standard set is copied member by member because CreateButtons takes the wider set type; the
// loop needs the values from mbYes to mbHelp to be consecutive. The form is freed on return, also
// when ShowModal raises.
int ShowMessageDlg(const String& Text, int Type, TMsgDlgButtons Buttons)
{
    auto Form = std::make_unique<TFormMessageDlg>(nullptr);
    Form->SetMessageText(Text);
    Form->SetMessageType(Type);
    TQELMsgDlgButtons Set;
    for (int Bit = mbYes; Bit <= mbHelp; ++Bit)
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(Bit)))
            Set << static_cast<TMsgDlgBtn>(Bit);
    Form->CreateButtons(Set, false, {}, 0);
    return Form->ShowModal();
}

int ShowMessageDlgEx(const String& Text, int Type, TQELMsgDlgButtons Buttons, tagTQELMsgDlgParams* Params)
{
    auto Form = std::make_unique<TFormMessageDlg>(nullptr);
    std::vector<String> Custom;
    int DefaultButton = 0;
    if (Params)
    {
        // The check box is made visible before the text is set, because the fitting and centring
        // of the text leave room for it only when it is visible.
        if (Params->ShowCheckBox)
        {
            if (!Params->CheckBoxText.empty())
                Form->chbCheck()->SetCaption(Params->CheckBoxText);
            Form->chbCheck()->SetChecked(Params->Checked);
            Form->chbCheck()->SetVisible(true);
        }
        // A negative delay becomes 0, which means that the box does not close by itself.
        if (Params->AutoClose)
            Form->SetCountdown(std::max(0, Params->CloseDelay));
        if (Params->CustomButtons)
            for (int I = 0; I < Params->CustomButtons->Count(); ++I)
                Custom.push_back(Params->CustomButtons->Strings(I));
        DefaultButton = Params->DefaultButton;
    }
    Form->SetMessageText(Text);
    Form->SetMessageType(Type);
    Form->CreateButtons(Buttons, true, Custom, DefaultButton);
    // The result is kept first, because the form must still exist when the check box is read for
    // the caller; it is read whichever way the box was closed.
    const int Result = Form->ShowModal();
    if (Params)
        Params->Checked = Form->chbCheck()->Checked();
    return Result;
}
