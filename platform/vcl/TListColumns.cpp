/*
 * Passes every update on to the list view, whichever column it concerns.
 */
#include "vcl/TListColumns.h"

#include "vcl/TCustomListView.h"

TListColumns::TListColumns(TCustomListView* AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<TListColumn>()), FListView(AOwner)
{}

void TListColumns::Update(TCollectionItem* /*Item*/)
{
    FListView->ColumnsChanged();
}
