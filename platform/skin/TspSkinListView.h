#pragma once
// The skinned list view as forms place it.

#include "skin/TspSkinCustomListView.h"

class TspSkinListView : public TspSkinCustomListView
{
public:
    using TspSkinCustomListView::TspSkinCustomListView;
};
