#include "windows/CaptionEditKeys.h"

#include "vcl/TCustomListView.h"
#include "vcl/TInPlaceTextEdit.h"
#include "win/Input.h"
#include "win/WindowMessages.h"

bool KeyToCaptionEdit(TCustomListView* List, MSG& Msg, bool& Handled)
{
    TInPlaceTextEdit* Editor = List ? List->EditControl() : nullptr;
    if (!Editor || Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST || Msg.wParam == VK_F1)
        return false;
    // Translated too, so that a typed character reaches the box as its own message.
    if (Msg.hwnd == Editor->Handle())
    {
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
        Handled = true;
    }
    return true;
}
