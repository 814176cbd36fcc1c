#pragma once
// A top-level window: frame and caption bar drawn by the form itself (none for bsNone), shown
// modeless (Show) or modal (ShowModal, which runs a message loop until ModalResult is set and the
// close is allowed), closed through OnCloseQuery and OnClose. Forms are owned by the application
// window unless CreateParams names another owner (WndParent).

#include "vcl/TWinControl.h"

#include <vector>

class TMenu;

enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};
enum TPosition
{
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
enum TBorderIcon
{
    biSystemMenu,
    biMinimize,
    biMaximize,
    biHelp
};
using TBorderIcons = Set<TBorderIcon, biSystemMenu, biHelp>;
enum TFormStyle
{
    fsNormal,
    fsMDIChild,
    fsMDIForm,
    fsStayOnTop
};
enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};
enum TFormStateItem
{
    fsCreating,
    fsVisible,
    fsShowing,
    fsModal,
    fsActivated
};
using TFormState = Set<TFormStateItem, fsCreating, fsActivated>;

using TCloseEvent = TClosure<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TClosure<void(TObject* Sender, bool& CanClose)>;
// A key pressed in the form before its shortcuts are looked up; Handled ends its processing.
using TShortCutEvent = TClosure<void(TMessage& Msg, bool& Handled)>;

class TCustomForm : public TWinControl
{
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    void Show();
    void Hide();
    void Close();
    // Moves the form, as little as it takes, onto the screen's work area (its left and top edges
    // first when it is larger); its size stays.
    void MakeFullyVisible();
    // Frees the form once the messages being handled are done.
    void Release();
    // Shows the form modal and returns its ModalResult. Every other visible top-level window of the
    // thread is disabled meanwhile (no input reaches it or its controls) and enabled again after.
    // mrCancel, at once, when nobody is there to answer: the screen is gone (WinUser::DisplayLost)
    // or the application wants no answers (TApplication::ModalAnswersWanted).
    virtual int ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    virtual bool CloseQuery();

    TFormState FormState() const { return FFormState; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    bool Active() const { return FActive; }

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    // Focuses a control of this form (activating the form when shown).
    void FocusControl(TWinControl* Control);
    // Called when a control of the form gets the focus; false refuses it.
    bool SetFocusedControl(TWinControl* Control);
    // Forgets a control that goes away or hides as the active control.
    void DefocusControl(TWinControl* Control);

    // The form's key handling for shortcuts: OnShortCut, then its action lists; true when the key
    // was taken.
    virtual bool IsShortCut(const TMessage& Message);

    TRect ClientRect() const override;
    TPoint ClientOffset() const override;
    // Height of the drawn caption bar and width of the drawn frame.
    int CaptionHeight() const;
    int FrameWidth() const;
    // A frame drawn by another component (a skinned frame) in place of the form's own: the
    // client area lies Insets inside the window, and the frame is painted by WM_NCPAINT (WParam:
    // the context) sent through WindowProc after the background is filled.
    void SetCustomFrame(bool Value, const TRect& Insets = TRect());
    bool CustomFrame() const { return FCustomFrame; }

    // Runs OnCreate (the application calls it when it made the form).
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TShortCutEvent OnShortCut;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
    void EraseBackground(HDC DC) override;
    void CMVisibleChanged(TMessage& Message) override;
    void WMWindowPosChanged(TMessage& Message) override;
    virtual void DoClose(TCloseAction& Action);
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();

private:
    void CloseModal();
    // Disables the visible, enabled top-level windows of the calling thread but Keep; gives them.
    static std::vector<HWND> DisableThreadWindows(HWND Keep);
    void ApplyPosition();
    void ShowWindowNow();
    // False for a window made with WS_EX_NOACTIVATE: showing it leaves the activation alone.
    bool TakesActivation() const;
    void WMClose(TMessage& Message);
    void WMActivate(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMNCLButtonDown(TMessage& Message);

    TModalResult FModalResult = mrNone;
    TFormState FFormState;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    bool FActive = false;
    bool FPositioned = false;
    TWinControl* FActiveControl = nullptr;
    // The control that was told it was entered (CM_ENTER) and not yet that it was left: the
    // active control is chosen before the window focus reaches it.
    TWinControl* FFocusedControl = nullptr;
    bool FCustomFrame = false;
    TRect FFrameInsets;
};
