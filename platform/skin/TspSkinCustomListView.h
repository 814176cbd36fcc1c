#pragma once
// A skinned list view (record kind "listview", record "listview" unless SkinDataName says
// otherwise): the class-library list view (items, columns, views, selection, keys, editing,
// custom drawing, its own scroll bars) with the record's background, font and selection colours,
// and its scroll bars drawn from the scroll-bar records the list view record names
// ("vscrollbarname", "hscrollbarname"), or scrolled through skinned scroll bars set as HScrollBar
// and VScrollBar. The column header is drawn from the button record HeaderSkinDataName names
// (each column a button, pressed while clicked, the rest of the row an empty button), with that
// record's font when UseSkinFont is set. Without a record it uses DefaultColor and DefaultFont;
// without a header record the header keeps its plain look.

#include "skin/TspDataSkinListView.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TCustomListView.h"

#include <memory>

class TFont;
class TspSkinScrollBar;

class TspSkinCustomListView : public TspSkinnedControl<TCustomListView, TspDataSkinListView>
{
public:
    explicit TspSkinCustomListView(TComponent* AOwner);

    ~TspSkinCustomListView() override;

    // The font without a skin record (or without UseSkinFont).
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    // The background without a skin record.
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    // The button record the column header is drawn from.
    const String& HeaderSkinDataName() const { return FHeaderSkinDataName; }
    void SetHeaderSkinDataName(const String& Value);

    // Skinned scroll bars placed beside the view that scroll it in place of its own bar of that
    // direction: the view sets their range, page and position and follows their changes. A bar
    // freed first is forgotten and the view's own bar comes back.
    TspSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TspSkinScrollBar* Value) { SetScrollBarOf(false, Value); }
    TspSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TspSkinScrollBar* Value) { SetScrollBarOf(true, Value); }

    void ChangeSkinData() override;

protected:
    bool ShowsOwnScrollBar(bool Vertical) const override;
    void ScrollChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PaintScrollBar(bool Vertical) override;
    void SetItemColors(TListItem* Item, TCustomDrawState State, bool WholeRow) override;
    void PaintHeader(TCanvas* Canvas, const TRect& Rect, int PressedColumn) override;

private:
    void SetScrollBarOf(bool Vertical, TspSkinScrollBar* Value);
    void ScrollBarChange(TObject* Sender);
    void UpdateScrollBar(bool Vertical);

    std::unique_ptr<TFont> FDefaultFont;
    TspSkinScrollBar* FHScrollBar = nullptr;
    TspSkinScrollBar* FVScrollBar = nullptr;
    bool FUpdatingBars = false;
    TColor FDefaultColor = clWindow;
    String FHeaderSkinDataName = "resizebutton";
};
