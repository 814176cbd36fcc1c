#pragma once
// The base of the catalogue lists: a skinned list view that draws every item itself. An item is
// an icon (from the image lists, or painted by the item class through DrawIcon), a highlight around
// the icon and behind the caption while selected, an optional one-pixel border around icons that
// are not highlighted, and the caption, clipped with "..." or wrapped into the label area. Icon
// view (vsIcon): large icons, wrapped captions; list and report views: small icons, one-line
// captions; vsSmallIcon items are only erased. Derived views choose their item class in
// CreateListItem and follow their image lists through LargeImagesChange and SmallImagesChange.

#include "skin/TspSkinCustomListView.h"

#include <memory>

class TChangeLink;
class TStaticListItem;

class TStaticListView : public TspSkinCustomListView
{
public:
    explicit TStaticListView(TComponent* AOwner);
    ~TStaticListView() override;

    // Stored only; shows at the next paint.
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { FShowCaption = Value; }
    bool IconBorder() const { return FIconBorder; }
    void SetIconBorder(bool Value);

    void SetLargeImages(TCustomImageList* Value) override;
    void SetSmallImages(TCustomImageList* Value) override;

    virtual TListItem* GetItem(int Index) const;
    int GetCount() const override;

    // Called after an image list was replaced (Sender: the new list or null) and whenever the
    // current list reports a change of its images (Sender: the list). Nothing here.
    virtual void LargeImagesChange(TObject* Sender);
    virtual void SmallImagesChange(TObject* Sender);

protected:
    TListItem* CreateListItem() override;
    bool IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage) override;
    bool CustomDrawItem(TListItem* Item, TCustomDrawState State, TCustomDrawStage Stage) override;
    bool CustomDrawSubItem(TListItem* Item, int SubItem, TCustomDrawState State, TCustomDrawStage Stage) override;

    // The colour of one use, from the skin's colour set when SkinData is set, else the system's.
    enum class TListColorUse
    {
        FocusedHighlight,
        UnfocusedHighlight,
        SelectedCaption,
        Caption,
        IconBorder
    };
    TColor ListColor(TListColorUse Use) const;

private:
    void DrawIconView(TStaticListItem* Item, TRect Icon, const TRect& Label, bool Shown, TColor Fill);
    bool DrawListView(TStaticListItem* Item, const TRect& Bounds, const TRect& Icon, const TRect& Label, bool Shown,
                      TColor Fill);
    void LargeLinkChange(TObject* Sender) { LargeImagesChange(Sender); }
    void SmallLinkChange(TObject* Sender) { SmallImagesChange(Sender); }

    bool FShowCaption = true;
    bool FIconBorder = false;
    std::unique_ptr<TChangeLink> FLargeChangeLink;
    std::unique_ptr<TChangeLink> FSmallChangeLink;
};
