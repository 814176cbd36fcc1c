#pragma once
// The component that skins its owner form: the frame, the caption text and the caption buttons
// are drawn from the skin's form frame ("FORMINFO") in place of the form's own frame, and the
// form's client area moves inside the skinned frame. The form can be dragged by its caption
// (Draggable), sized at its edges (Sizeable) not below MinWidth x MinHeight (nor below the
// skin's own minimum, nor below the form's own size limits, which stay in force), maximized and
// restored, and shows a system menu whose items carry the names "DSF_RESTOREITEM",
// "DSF_MINITEM", "DSF_MAXITEM" and "DSF_CLOSEITEM". Changing SkinData re-skins the live form and
// moves the form's skinned controls that used the old skin to the new one. While skinned, the
// form's colour is the skin's face colour. A borderless form (bsNone) keeps its whole window for
// its client area and only the component's and its own minimum size; the rest (buttons, system
// menu, skin switching) works as for framed forms. Without a skin (or a skin without a form
// frame) the form keeps its own frame.
//
// The component hooks the form's WindowProc and gives it back when freed.

#include "skin/TspSkinComponent.h"
#include "skin/TspSkinStdButtonObject.h"
#include "vcl/TCustomForm.h"

#include <memory>
#include <vector>

class TCanvas;
class TPopupMenu;
class TMenuItem;
class TspDataSkinFormFrame;

class TspDynamicSkinForm : public TspSkinComponent
{
public:
    // AOwner is the form to skin.
    explicit TspDynamicSkinForm(TComponent* AOwner);
    ~TspDynamicSkinForm() override;

    TCustomForm* Form() const { return FForm; }
    void SetSkinData(TspSkinData* Value) override;

    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value);
    bool Sizeable() const { return FSizeable; }
    void SetSizeable(bool Value);
    bool Draggable() const { return FDraggable; }
    void SetDraggable(bool Value) { FDraggable = Value; }
    // Whether the system menu (and its caption button) is offered.
    bool SysMenu() const { return FSysMenu; }
    void SetSysMenu(bool Value);

    TWindowState WindowState() const;
    // Maximizes the form and raises OnMaximize.
    void MaximizeAll();
    // Brings a maximized or minimized form back to its normal size.
    void RestoreAll();
    void MinimizeAll();
    // Runs a caption button's command.
    void DoCommand(TspStdCommand Command);

    // Caption buttons, in layout order from the right: close, maximize, minimize, then the system
    // menu button at the left; only those the form offers.
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TspSkinStdButtonObject* Buttons(int Index) const { return FButtons.at(static_cast<size_t>(Index)).get(); }
    // The first button with the command, or null.
    TspSkinStdButtonObject* FindButton(TspStdCommand Command) const;
    // Puts Button in place of the button at Index (the form keeps the new one).
    void ReplaceButton(int Index, std::unique_ptr<TspSkinStdButtonObject> Button);

    TPopupMenu* SystemMenu() const { return FSystemMenu; }
    // The system menu item of that name, or null.
    TMenuItem* FindSysMenuItem(const String& Name) const;
    // Raises OnSkinMenuOpen and pops the system menu up at a screen point.
    void ShowSysMenu(int X, int Y);
    // Closes the system menu when it is showing.
    void CloseSkinMenu();

    // Whether the frame is drawn from the skin now.
    bool FrameSkinned() const;
    // The client area's distances from the window's edges in the skinned frame.
    TRect FrameInsets() const;
    // Redraws the frame.
    void InvalidateFrame();

    void ChangeSkinData() override;

    TNotifyEvent OnMaximize;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnSkinMenuOpen;
    // A key pressed in the form before its shortcuts are looked up (the skin form takes the form's
    // OnShortCut while the form has no handler of its own).
    TShortCutEvent OnShortCut;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void FormWndProc(TMessage& Message);
    void FormShortCut(TMessage& Msg, bool& Handled);
    void CallOldProc(TMessage& Message);
    TspDataSkinFormFrame* Frame() const;
    void UpdateFrame();
    void MakeButtons();
    void LayoutButtons();
    void PaintFrame(HDC DC);
    void DrawButton(TCanvas* Canvas, const TspSkinStdButtonObject& Button);
    LRESULT HitTest(TPoint P);
    TspSkinStdButtonObject* ButtonAt(TPoint P) const;
    TPoint WindowPoint(LPARAM ScreenPoint) const;
    void TrackButtons(TPoint P);
    void MakeSystemMenu();
    void SysMenuItemClick(TObject* Sender);
    void MoveControlsToSkin(TspSkinData* OldSkin, TspSkinData* NewSkin);

    TCustomForm* FForm = nullptr;
    TWndMethod FOldWindowProc;
    int FMinWidth = 0;
    int FMinHeight = 0;
    // The form's own least size, and the least size this component last gave the form.
    int FFormMinWidth = 0;
    int FFormMinHeight = 0;
    int FSetMinWidth = 0;
    int FSetMinHeight = 0;
    bool FSizeable = true;
    bool FDraggable = true;
    bool FSysMenu = true;
    std::vector<std::unique_ptr<TspSkinStdButtonObject>> FButtons;
    TspSkinStdButtonObject* FDownButton = nullptr;
    TPopupMenu* FSystemMenu = nullptr;
    TColor FFormColor = clBtnFace;
    bool FFormColorSaved = false;
};
