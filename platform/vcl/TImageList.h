#pragma once
// The image list component as forms place it.

#include "vcl/TCustomImageList.h"

class TImageList : public TCustomImageList
{
public:
    using TCustomImageList::TCustomImageList;
};
