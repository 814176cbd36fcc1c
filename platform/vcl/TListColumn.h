#pragma once
// A column of a list view's report view: its caption, width and the alignment of its texts.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCollectionItem.h"

class TCustomListView;

class TListColumn : public TCollectionItem
{
public:
    explicit TListColumn(TCollection* Collection);

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    void Assign(TPersistent* Source) override;
    String DisplayName() const override { return FCaption; }

private:
    String FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};
