/*
 * Setters store a column's values and report real changes through Changed; setting an equal value
 * causes no new layout.
 */
#include "vcl/TListColumn.h"

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

void TListColumn::SetCaption(const String& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    Changed(false);
}

void TListColumn::SetWidth(int Value)
{
    // Clamped before the comparison, so -5 on a column of width 0 changes nothing.
    if (Value < 0)
        Value = 0;
    if (FWidth == Value)
        return;
    FWidth = Value;
    Changed(true);
}

void TListColumn::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Changed(false);
}

void TListColumn::Assign(TPersistent* Source)
{
    if (auto* Column = dynamic_cast<TListColumn*>(Source))
    {
        // Copies the fields directly, so that one Changed covers all three.
        FCaption = Column->FCaption;
        FWidth = Column->FWidth;
        FAlignment = Column->FAlignment;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}
