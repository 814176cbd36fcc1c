#pragma once
// The window of a skinned popup menu: items drawn from the skin's "MENUITEM" object, frame and
// background from its "POPUPWINDOW" object. It lives only while its menu shows, so it keeps the
// skin data it was made with.

#include "vcl/TPopupMenuWindow.h"

class TspSkinData;

class TspSkinPopupWindow : public TPopupMenuWindow
{
public:
    TspSkinPopupWindow(TMenuItem* Items, TCustomImageList* Images, TspSkinData* SkinData);

protected:
    void Paint() override;

private:
    TspSkinData* FSkinData;
};
