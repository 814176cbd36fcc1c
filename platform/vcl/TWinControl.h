#pragma once
// A control with a window of its own (made when first needed: Handle, HandleNeeded), which can
// hold other controls, take the keyboard focus and be reached with Tab. It lays its children
// out (Align, Anchors), routes mouse messages to its window-less children and paints them in its
// own WM_PAINT. Making a parent's window makes its children's windows.

#include "vcl/TControl.h"
#include "win/WindowTypes.h"

#include <vector>

struct TCreateParams
{
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    UINT WindowClassStyle = 0;
    String WinClassName;
};

class TWinControl : public TControl
{
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    // Destroys the window (and its children's); it is made again when next needed.
    void DestroyHandle();
    void RecreateWnd();

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
    bool ContainsControl(const TControl* Control) const;
    // The child (window-less only unless AllowWinControls) at a client point, topmost first.
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    bool Focused() const;
    virtual bool CanFocus() const;
    virtual void SetFocus();
    // Moves the focus to the next (previous) control after CurControl in tab order.
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    // The windowed children (and theirs) in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

    void SetParent(TWinControl* AParent) override;
    bool Showing() const override;
    TPoint ClientOrigin() const override;
    // Where the client area starts inside the window (a form's frame and caption come first).
    virtual TPoint ClientOffset() const { return TPoint(0, 0); }

    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    void PaintTo(HDC DC, int X, int Y) override;
    // Paints the window-less children (from First on) into DC, which is set up for the window.
    void PaintControls(HDC DC, TControl* First);

    void DisableAlign() { ++FAlignDisabled; }
    void EnableAlign();
    void Realign();
    // Lays out the children again after AControl changed.
    void AlignControl(TControl* AControl);
    // Puts a child first or last in z-order and tab order.
    void SetChildOrder(TControl* Child, bool ToFront);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    // Key-down processing (KeyPreview, KeyDown, OnKeyDown); true when the key was consumed.
    virtual bool DoKeyDown(TMessage& Message);
    virtual bool DoKeyPress(TMessage& Message);
    virtual bool DoKeyUp(TMessage& Message);

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void CreateHandle();

    String GetText() const override;
    void SetTextInternal(const String& Value) override;
    void UpdateBoundsRect(const TRect& R) override;
    // Shows or hides the window as Showing says.
    void UpdateShowing();
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void PaintWindow(HDC DC);
    virtual void PaintHandler(TMessage& Message);
    // The background fill; a form also draws its frame here.
    virtual void EraseBackground(HDC DC);

    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();

    virtual void WMPaint(TMessage& Message);
    virtual void WMEraseBkgnd(TMessage& Message);
    virtual void WMPrint(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMWindowPosChanged(TMessage& Message);
    virtual void WMSetCursor(TMessage& Message);
    virtual void WMKeyDown(TMessage& Message);
    virtual void WMKeyUp(TMessage& Message);
    virtual void WMChar(TMessage& Message);
    virtual void WMMouseWheel(TMessage& Message);
    virtual void CNKeyDown(TMessage& Message);
    virtual void CMEnter(TMessage& Message);
    virtual void CMExit(TMessage& Message);
    virtual void CMShowingChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void WMContextMenu(TMessage& Message) override;

    // Whether the window's message goes to a window-less child; it is delivered there if so.
    bool IsControlMouseMsg(TMessage& Message);
    void NotifyControls(UINT Msg);

    HWND FHandle = nullptr;
    WNDPROC FDefWndProc = nullptr;

private:
    friend class TControl;
    friend LRESULT ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
    void ApplyAnchors(const TRect& Client);
    void DoAlign(TAlign Kind, TRect& Rect);
    TRect ChildWindowRect(const TControl* Child) const;

    std::vector<TControl*> FControls;   // z-order: last is on top
    std::vector<TWinControl*> FTabList; // tab order
    bool FTabStop = false;
    bool FDoubleBuffered = false;
    int FAlignDisabled = 0;
    int FAlignLevel = 0;
    bool FAlignPending = false;
    bool FShowingWindow = false;
};

// The control behind a window of this process, or null.
TWinControl* FindControl(HWND Handle);
// The control at a screen point (window-less ones included), or null.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
