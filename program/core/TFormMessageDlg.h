#pragma once
// The program's own message box: a small modal window in the program's form skin with an icon by message type, the message
// (web and mail addresses in it are links), a centred row of buttons, an optional check box
// against showing the message again and an optional countdown after which it closes by itself.
// ShowMessageDlg and ShowMessageDlgEx open it; both return the modal result of the button that
// closed it. While a box is open MessageDlgActive is set, so that the keyboard handlers of the
// windows behind it stay quiet.

#include "core/tagTQELMsgDlgParams.h"
#include "vcl/Set.h"
#include "vcl/TForm.h"

#include <vector>

class TBevel;
class TImage;
class TMessageTextView;
class TPanel;
class TTimer;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinData;

// Buttons of the message box: the class library's message-dialog buttons (bits 0-10) and the
// program's own (bits 11-16).
enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbSave,
    mbSaveAll,
    mbSaveAs,
    mbNotSave,
    mbOpen,
    mbOpenFolder
};
// The button set of ShowMessageDlg (16 bits) and of ShowMessageDlgEx (32 bits).
using TMsgDlgButtons = Set<TMsgDlgBtn, mbYes, mbHelp>;
using TQELMsgDlgButtons = Set<TMsgDlgBtn, mbYes, mbOpenFolder>;

// Modal results of the program's own buttons; custom button i returns mrCustomButton + i.
constexpr TModalResult mrHelp = 11;
constexpr TModalResult mrSave = 12;
constexpr TModalResult mrSaveAll = 13;
constexpr TModalResult mrSaveAs = 14;
constexpr TModalResult mrNotSave = 15;
constexpr TModalResult mrOpen = 16;
constexpr TModalResult mrOpenFolder = 17;
constexpr TModalResult mrCustomButton = 20;

class TFormMessageDlg : public TForm
{
public:
    // Button width and height, the margin around them, and the width-to-height ratio the box
    // keeps when it grows.
    static constexpr int ButtonWidth = 80;
    static constexpr int ButtonHeight = 23;
    static constexpr int Margin = 7;
    static constexpr double SizeRatio = 1.96875;
    // Message types 0-3; any other shows no icon.
    static constexpr int NoType = 4;

    explicit TFormMessageDlg(TComponent* AOwner);
    ~TFormMessageDlg() override;

    // Puts the text into the message and fits the box to a one-line text.
    void SetMessageText(const String& Text);
    // Shows the type's icon (0-3) or none, and updates the caption.
    void SetMessageType(int Type);
    int MessageType() const { return FMessageType; }
    // Seconds until the box closes by itself; 0 for none. Updates the caption.
    void SetCountdown(int Seconds);
    int Countdown() const { return FCountdown; }
    // Creates the buttons of the basic (ShowMessageDlg) or extended (ShowMessageDlgEx) table for
    // the set bits, then one per custom caption, and focuses the one at DefaultButton (the first
    // when out of range).
    void CreateButtons(TQELMsgDlgButtons Buttons, bool Extended, const std::vector<String>& CustomButtons,
                       int DefaultButton);
    // The buttons in row order; each one's Tag is its modal result.
    const std::vector<TspSkinButton*>& Buttons() const { return FButtons; }

    TPanel* pnlMain() const { return FpnlMain; }
    TPanel* pnlButtons() const { return FpnlButtons; }
    TMessageTextView* edMsg() const { return FedMsg; }
    TspSkinCheckRadioBox* chbCheck() const { return FchbCheck; }
    TImage* Icon(int Type) const { return FIcons[Type]; }
    TTimer* Timer() const { return FTimer; }
    // The skin frame; the form and its buttons take the data module's form skin.
    TspDynamicSkinForm* SkinForm() const { return FSkinForm; }
    TsiLang* siLang() const { return FsiLang; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void DoShow() override;
    void DoClose(TCloseAction& Action) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    void UpdateCaption();
    void LayoutButtons();
    void CenterIcons();
    // The message in the middle of the main panel, above the check box.
    void CenterText();
    void ButtonClick(TObject* Sender);
    void ButtonEnter(TObject* Sender);
    void edMsgResizeRequest(TObject* Sender, const TRect& Rect);
    void edMsgLink(TObject* Sender, int Start, int Length);
    void edMsgEnter(TObject* Sender);
    void pnlMainResize(TObject* Sender);
    void pnlButtonsResize(TObject* Sender);
    void TimerTimer(TObject* Sender);
    void MarkShown();
    void MarkClosed();

    TPanel* FpnlMain;
    TImage* FIcons[4];
    TMessageTextView* FedMsg;
    TspSkinCheckRadioBox* FchbCheck;
    TBevel* FBevel;
    TPanel* FpnlButtons;
    TTimer* FTimer;
    TspDynamicSkinForm* FSkinForm;
    TspSkinData* FSkinData;
    TsiLang* FsiLang;
    int FMessageType = NoType;
    int FCountdown = 0;
    std::vector<TspSkinButton*> FButtons;
    TspSkinButton* FFocusedButton = nullptr;
    // The form active on the screen when the box was made: the owner of its window.
    HWND FOwnerWindow = nullptr;
    bool FCounted = false;
    bool FInResizeRequest = false;
};

// The message box with a basic button set. Type: 0 warning, 1 error, 2 information,
// 3 confirmation, any other none.
int ShowMessageDlg(const String& Text, int Type, TMsgDlgButtons Buttons);
// The same with the extended button set and options (null for none); with options, Checked
// receives the check box's final state.
int ShowMessageDlgEx(const String& Text, int Type, TQELMsgDlgButtons Buttons, tagTQELMsgDlgParams* Params);

// True from the moment a message box shows until it closes; a box opened over another keeps it
// set until the last one closes.
extern bool MessageDlgActive;
