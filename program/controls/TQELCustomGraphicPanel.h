#pragma once
// The graphic panel: items (TQELGraphicControl) over a panel colour and an optional background
// picture, with the whole item layout scaled from a reference size (StartWidth x StartHeight) to
// the client area, and mouse activity turned into item statuses, item clicks, per-item cursors
// and per-item hints. Layout, background and painting here; the mouse in
// TQELCustomGraphicPanelMouse.cpp.
//
// The panel never uses an item after it left the collection: the hovered, pressed and clicked
// items are forgotten as their item goes.

#include "controls/TBitmapGraphicControl.h"
#include "controls/TQELGraphicControls.h"

#include <memory>
#include <vector>

class TBitmap;
class TChangeLink;
class TCustomImageList;
class TPicture;

enum SmoothingQualityMode
{
    sqmNone = 0,
    sqmHighSpeed = 1,
    sqmHighQuality = 2,
};

enum TShowStyle
{
    ssNormal = 0,
    ssKeepAspect = 1,
    ssProportional = 2,
};

using TQELChangeStatusEvent = TClosure<void(TObject* Sender, TQELGraphicControl* Item, TControlStatuses OldStatuses)>;
using TQELItemClickEvent = TClosure<void(TObject* Sender, TQELGraphicControl* Item)>;
using TQELControlMouseEnterEvent =
    TClosure<void(TObject* Sender, TQELGraphicControl* Item, int X, int Y, bool& MouseEnter)>;

class TQELCustomGraphicPanel : public TBitmapGraphicControl
{
public:
    explicit TQELCustomGraphicPanel(TComponent* AOwner);
    ~TQELCustomGraphicPanel() override;

    int StartWidth() const { return FStartWidth; }
    void SetStartWidth(int Value);
    int StartHeight() const { return FStartHeight; }
    void SetStartHeight(int Value);
    TShowStyle ShowStyle() const { return FShowStyle; }
    void SetShowStyle(TShowStyle Value);
    SmoothingQualityMode Smoothing() const { return FSmoothing; }
    void SetSmoothing(SmoothingQualityMode Value);
    TQELGraphicControls* GraphicControls() const { return FGraphicControls.get(); }

    TPicture* BackgroundImage() const { return FBackgroundImage.get(); }
    void SetBackgroundImage(TPicture* Value);
    int BackgroundImageIndex() const { return FBackgroundImageIndex; }
    void SetBackgroundImageIndex(int Value);
    TCustomImageList* BackgroundImages() const { return FBackgroundImages; }
    void SetBackgroundImages(TCustomImageList* Value);
    bool ShowOnlyControlsHint = true;

    // While locked the panel paints nothing (the window keeps the last picture); not counted.
    void BeginUpdate() { FLocked = true; }
    void EndUpdate() { FLocked = false; }
    bool Locked() const { return FLocked; }

    // Layout: the rectangle the reference layout and the background are fitted into, and the
    // scale factors from reference to client pixels.
    const Gdiplus::RectF& WorkRect() const { return FWorkRect; }
    void GetProportionSize(double& X, double& Y) const;
    Gdiplus::RectF GetMaxProportionRect() const;
    void SetWorkRect();
    void SetProportionSize();
    void SetProportionSize(TQELGraphicControl* Item, const Gdiplus::RectF& Work, double X, double Y);

    // Measures a caption with the item's font in its caption rectangle.
    bool NeedTextRect(TQELGraphicControl* Item, const String& Caption, Gdiplus::RectF& Bounds);
    // Paints the panel into Bitmap at the bitmap's size.
    void GetSnapShot(TBitmap* Bitmap);

    bool ControlContainsPoint(TQELGraphicControl* Item, int X, int Y);
    bool IsActiveControl(TQELGraphicControl* Item);
    TQELGraphicControl* GetActiveControl() const { return FActiveControl; }
    TQELGraphicControl* PressedControl() const { return FPressedControl; }
    TQELGraphicControl* ClickedControl() const { return FClickedControl; }
    void RepaintControl(TQELGraphicControl* Item);

    // Panel events (OnClick and OnDblClick carry the item; they replace the control's own).
    TQELChangeStatusEvent OnChangeStatus;
    TQELItemClickEvent OnClick;
    TQELItemClickEvent OnDblClick;
    TQELControlMouseEnterEvent OnControlMouseEnter;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint(Gdiplus::Graphics* Graphics, const Gdiplus::RectF& Rect) override;
    void Resize() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Click() override;
    void DblClick() override;
    void Dispatch(TMessage& Message) override;

    bool SetControlCursor(TQELGraphicControl* Item);
    void ChangeStatus(TQELGraphicControl* Item, TControlStatuses OldStatuses);
    void ChangeItem(TQELLink* Link);

private:
    // An item whose statuses a mouse event changed, by its collection id.
    struct TStatusChange
    {
        int ID;
        TControlStatuses Old;
    };
    // Marks the background cache to be painted again and sizes it to the client size; drops it
    // when there is no background picture or no client area.
    void RebuildBackground();
    void WatchImageList(TCustomImageList* List);
    void UnwatchImageList(TCustomImageList* List);
    void BackgroundChanged(TObject* Sender);
    std::unique_ptr<Gdiplus::Bitmap> BackgroundPicture() const;
    Gdiplus::SmoothingMode GdiSmoothing() const;
    void LayOutAgain();
    // Fires OnChangeStatus for the items that are still in the collection.
    void ReportStatusChanges(const std::vector<TStatusChange>& Changes);
    void LeftButtonDown(int X, int Y);
    void LeftButtonUp(int X, int Y);
    void MouseLeft();

    bool FBackgroundDirty = true;
    std::unique_ptr<Gdiplus::Bitmap> FBackgroundCache;
    std::unique_ptr<TPicture> FBackgroundImage;
    bool FLocked = false;
    int FStartWidth = -1;
    int FStartHeight = -1;
    SmoothingQualityMode FSmoothing = sqmNone;
    TShowStyle FShowStyle = ssNormal;
    Gdiplus::RectF FWorkRect;
    std::unique_ptr<TQELGraphicControls> FGraphicControls;
    int FBackgroundImageIndex = -1;
    TCustomImageList* FBackgroundImages = nullptr;
    std::unique_ptr<TChangeLink> FBackgroundChangeLink;
    std::unique_ptr<TQELLink> FLink;
    // The image lists the panel holds free notifications on, each also by its component address
    // (a list being freed is told apart by that address alone).
    struct TWatched
    {
        TComponent* Component;
        TCustomImageList* List;
    };
    std::vector<TWatched> FWatchedImageLists;
    int FCachedWidth = 0;
    int FCachedHeight = 0;
    TQELGraphicControl* FPressedControl = nullptr;
    TQELGraphicControl* FClickedControl = nullptr;
    TQELGraphicControl* FActiveControl = nullptr;
    // Cleared when the panel goes, so that code after a user handler knows it still exists.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
