#pragma once
// The list view windows place on their forms.

#include "vcl/TCustomListView.h"

class TListView : public TCustomListView
{
public:
    explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};
