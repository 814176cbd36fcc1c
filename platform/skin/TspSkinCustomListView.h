#pragma once
// A skinned list view (record kind "listview", record "listview" unless SkinDataName says
// otherwise): the class-library list view (items, columns, views, selection, keys, editing,
// custom drawing, its own scroll bars) with the record's background, font and selection colours,
// and its scroll bars drawn from the scroll-bar records the list view record names
// ("vscrollbarname", "hscrollbarname"). Without a record it uses DefaultColor and its font.

#include "skin/TspDataSkinListView.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TCustomListView.h"

#include <memory>

class TFont;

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
    // The record the column header would be drawn from (kept; the header keeps its plain look).
    const String& HeaderSkinDataName() const { return FHeaderSkinDataName; }
    void SetHeaderSkinDataName(const String& Value) { FHeaderSkinDataName = Value; }

    void ChangeSkinData() override;

protected:
    void PaintScrollBar(bool Vertical) override;
    void SetItemColors(TListItem* Item, TCustomDrawState State, bool WholeRow) override;
    void ApplySkinFont(const TspDataSkinListView& Record) override;

private:
    std::unique_ptr<TFont> FDefaultFont;
    TColor FDefaultColor = clWindow;
    String FHeaderSkinDataName = "resizebutton";
};
