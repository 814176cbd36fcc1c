/*
 * Declares a form whose constructor builds its controls once and keeps a pointer to each. Getters
 * hand most of those pointers out, so that a caller can inspect or operate a single control. The
 * pointers stay valid as long as the form lives, and callers must not delete what they point to.
 * The picture's formula and size are public as well, so the expected pixels can be computed.
 */
#pragma once
// A form that holds one of each standard control, laid out with sample data. The controls demo
// program shows it, and the tests build the same form to check how it is drawn.

#include "vcl/TForm.h"

// Forward declarations are enough for pointers and keep the control headers out of this one. Code
// that calls into a control has to include that control's header itself.
class TAction;
class TActionList;
class TBevel;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGauge;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TListView;
class TMaskEdit;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TRadioButton;
class TScrollBar;
class TSpeedButton;
class TTabSheet;
class TTrackBar;
class TUpDown;

class TDemoForm : public TForm
{
public:
    // Once this returns, every pointer below is set, so the getters do not return null.
    explicit TDemoForm(TComponent* AOwner);

    TPanel* Toolbar() const { return FToolbar; }
    TButton* HelloButton() const { return FHelloButton; }
    TSpeedButton* SpeedButton() const { return FSpeedButton; }
    TLabel* Status() const { return FStatus; }
    TGroupBox* Options() const { return FOptions; }
    TCheckBox* ShowGrid() const { return FShowGrid; }
    TRadioButton* Small() const { return FSmall; }
    TEdit* NameEdit() const { return FNameEdit; }
    TMaskEdit* TimeEdit() const { return FTimeEdit; }
    TEdit* CountEdit() const { return FCountEdit; }
    TUpDown* CountUpDown() const { return FCountUpDown; }
    TComboBox* Colours() const { return FColours; }
    TListBox* Genres() const { return FGenres; }
    TBevel* PictureFrame() const { return FPictureFrame; }
    TImage* Picture() const { return FPicture; }
    TPageControl* Pages() const { return FPages; }
    TTabSheet* ChannelsSheet() const { return FChannelsSheet; }
    TTabSheet* SettingsSheet() const { return FSettingsSheet; }
    TListView* Channels() const { return FChannels; }
    TTrackBar* Volume() const { return FVolume; }
    TProgressBar* Progress() const { return FProgress; }
    TGauge* Gauge() const { return FGauge; }
    TScrollBar* ScrollBar() const { return FScrollBar; }
    TActionList* Actions() const { return FActions; }
    TAction* HelloAction() const { return FHelloAction; }
    TPopupMenu* ChannelMenu() const { return FChannelMenu; }
    TMenuItem* HelloItem() const { return FHelloItem; }

    // The colour of the picture's pixel at (X, Y) (0x00BBGGRR), the same formula that drew it.
    static TColor PictureColor(int X, int Y);
    // Side of the square picture in pixels. The colour formula multiplies by 4, so 64 is the
    // largest size that fits a byte: coordinate 64 would give 256.
    static constexpr int PictureSize = 64;

private:
    // The Build methods run once each, from the constructor; a second call would add a second set
    // of controls. BuildActions is declared last but has to run first.
    void BuildToolbar();
    void BuildLeftColumn();
    void BuildPages();
    void BuildIndicators();
    void BuildActions();
    // Has the signature of the action's execute event. Sender is ignored, so the button and the
    // menu item have the same effect.
    void HelloExecute(TObject* Sender);

    TPanel* FToolbar = nullptr;
    TButton* FHelloButton = nullptr;
    TSpeedButton* FSpeedButton = nullptr;
    TLabel* FStatus = nullptr;
    TGroupBox* FOptions = nullptr;
    TCheckBox* FShowGrid = nullptr;
    // Has no getter, and neither has FLarge.
    TCheckBox* FAutoRefresh = nullptr;
    TRadioButton* FSmall = nullptr;
    TRadioButton* FLarge = nullptr;
    TEdit* FNameEdit = nullptr;
    TMaskEdit* FTimeEdit = nullptr;
    TEdit* FCountEdit = nullptr;
    TUpDown* FCountUpDown = nullptr;
    TComboBox* FColours = nullptr;
    TListBox* FGenres = nullptr;
    TBevel* FPictureFrame = nullptr;
    TImage* FPicture = nullptr;
    TPageControl* FPages = nullptr;
    TTabSheet* FChannelsSheet = nullptr;
    TTabSheet* FSettingsSheet = nullptr;
    TListView* FChannels = nullptr;
    TTrackBar* FVolume = nullptr;
    TProgressBar* FProgress = nullptr;
    TGauge* FGauge = nullptr;
    TScrollBar* FScrollBar = nullptr;
    TActionList* FActions = nullptr;
    TAction* FHelloAction = nullptr;
    TPopupMenu* FChannelMenu = nullptr;
    TMenuItem* FHelloItem = nullptr;
    // Number of times the hello action has run on this form.
    int FHellos = 0;
};
