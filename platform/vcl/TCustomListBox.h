#pragma once
// A list of text items, one per row, with a single selection (ItemIndex) or several
// (MultiSelect, Selected), scrolled by TopIndex (wheel, keys, and the scroll bar drawn at the
// right when the items do not fit). Owner-drawn styles hand each row to OnDrawItem.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

#include <memory>
#include <vector>

class TStrings;
class TStringList;

class TCustomListBox : public TCustomControl
{
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const;
    void SetItems(TStrings* Value);
    int Count() const;
    int ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    void ClearSelection();
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    // Rows that fit in the client area.
    int VisibleRows() const;
    // The row at a client point (-1 past the last item unless Existing is false).
    int ItemAtPos(const TPoint& Pos, bool Existing) const;
    TRect ItemRect(int Index) const;
    // Scrolls so that the item is in view.
    void MakeVisible(int Index);

    TDrawItemEvent OnDrawItem;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    // The selection moved to Index by the user (mouse or keys).
    virtual void SelectByUser(int Index, TShiftState Shift);
    bool NeedsScrollBar() const;
    int ScrollBarWidth() const { return NeedsScrollBar() ? 16 : 0; }
    void ItemsChanged(TObject* Sender);

private:
    void PaintScrollBar();
    void ScrollByMouse(int Y);

    std::unique_ptr<TStringList> FItems;
    std::vector<bool> FSelected;
    int FItemIndex = -1;
    int FTopIndex = 0;
    int FItemHeight = 16;
    bool FMultiSelect = false;
    TListBoxStyle FStyle = lbStandard;
    int FAnchor = -1;
    bool FScrollDrag = false;
};
