#pragma once
// A visual component: a rectangle inside a parent control with a caption, colour, font, cursor,
// hint and popup menu, which receives mouse messages and paints itself. Messages arrive through
// WindowProc (replaceable and chainable; WndProc by default), which hands them to Dispatch: the
// handlers a class declares for message numbers (override Dispatch, handle your numbers and pass
// the rest to the base class), and DefaultHandler for the rest.
//
// Coordinates: Left/Top are in the parent's client area. Properties are getter/setter pairs.

#include "vcl/ControlTypes.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TComponent.h"
#include "vcl/VclMessages.h"

#include <memory>

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TFont;
class TCanvas;
class TBasicAction;
class TControlActionLink;
class TSizeConstraints;

class TControl : public TComponent
{
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // The control that holds this one; setting it moves the control into the new parent.
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    int Top() const { return FTop; }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Moves and sizes the control in one step (within its Constraints), realigning siblings.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.left, R.top, R.Width(), R.Height()); }
    // The client area in the control's own coordinates.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    void SetClientWidth(int Value);
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientHeight(int Value);
    // Screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& Point) const;
    TPoint ScreenToClient(const TPoint& Point) const;
    TPoint ClientToParent(const TPoint& Point, TWinControl* AParent = nullptr) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* Constraints() const { return FConstraints.get(); }

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and all its parents shown.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    // Caption and Text are the same text (WM_GETTEXT/WM_SETTEXT for windowed controls).
    String Caption() const { return GetText(); }
    void SetCaption(const String& Value) { SetText(Value); }
    String Text() const { return GetText(); }
    void SetText(const String& Value);

    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }

    // The action the control follows (caption, hint, enabled, visible, click).
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    // Updates the control from its action (the application does this when idle).
    virtual void InitiateAction();

    // Painting: mark for repaint, paint now, or both.
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // Sends a message through WindowProc and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    const TWndMethod& WindowProc() const { return FWindowProc; }
    void SetWindowProc(const TWndMethod& Value) { FWindowProc = Value; }
    // The default WindowProc: mouse and key pre-processing, then Dispatch.
    virtual void WndProc(TMessage& Message);
    // Hands the message to the handler this class has for its number, else DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    TDragMode DragMode() const { return FDragMode; }
    virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    // Starts dragging this control: at once, or once the mouse moved Threshold pixels (-1: the
    // system's 3 pixels) with the button down.
    void BeginDrag(bool Immediate, int Threshold = -1);
    bool Dragging() const;
    void EndDrag(bool Drop);

    // Paints the control (and its children) onto a device context at X, Y.
    virtual void PaintTo(HDC DC, int X, int Y);

    bool IsRightToLeft() const { return false; }
    // The form the control sits on (null when none).
    TCustomForm* GetParentForm() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;

    // The drag-and-drop steps (called by the drag machinery; overridable).
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void DoStartDrag(TDragObject*& DragObject);

protected:
    virtual String GetText() const { return FText; }
    virtual void SetTextInternal(const String& Value);

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual void MouseWheelHandler(TMessage& Message);
    virtual void Resize();
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);

    // Message handlers (Dispatch calls them); derived classes override and call the base.
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);
    virtual void CMHintShow(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMParentShowHintChanged(TMessage& Message);
    virtual void CMMouseWheel(TMessage& Message);
    virtual void WMContextMenu(TMessage& Message);
    virtual void WMMouse(TMessage& Message);

    // Whether the control paints itself; a windowless control paints in its parent's WM_PAINT.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    virtual void VisibleChanging() {}
    // Positions the control's window (windowed controls) after a bounds change.
    virtual void UpdateBoundsRect(const TRect& R);
    virtual void RequestAlign();
    // The owning window of a window-less control's pixels: its parent's.
    virtual bool HasParentHandle() const { return FParent != nullptr; }
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    bool IsShowHintStored() const;
    void FontChanged(TObject* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Kept by the parent for anchoring: distances the control keeps from its parent's edges.
    void UpdateAnchorRules();

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TControlStyle FControlStyle;
    TControlState FControlState;
    std::unique_ptr<TControlActionLink> FActionLink;

private:
    friend class TWinControl;
    friend class TControlActionLink;
    friend class TDragMachine;
    void SetTextFromAction(const String& Value) { SetText(Value); }
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);
    void ConstraintsChanged(TObject* Sender);

    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    std::unique_ptr<TSizeConstraints> FConstraints;
    // Distances to the parent's right and bottom edges and the parent size they were taken at.
    TRect FAnchorBounds;
    TSize FAnchorParentSize;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FUpdatingParentFont = false;
    String FText;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
    TWndMethod FWindowProc;

    friend class TApplication;
};

// The control holding the mouse capture (a window-less control captures through its parent's
// window), or null.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
