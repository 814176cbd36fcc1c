/*
 * Measures, places and shows a hint in a topmost popup window. A caller gets the extent from
 * CalcHintRect, turns it into a screen rectangle with PlaceAtPointer and passes that to
 * ActivateHint, which stores the text as the caption that Paint draws.
 */
#include "vcl/THintWindow.h"

#include "gdi/DeviceContext.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "win/Monitors.h"
#include "win/WindowPlacement.h"

#include <algorithm>

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clInfoBk);
    // Stays hidden until ActivateHint shows it.
    SetVisible(false);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // A popup without a parent is placed in screen coordinates and isn't clipped to a form;
    // WS_EX_NOACTIVATE keeps the focus where it is.
    Params.Style = WS_POPUP | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WinClassName = "THintWindow";
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint)
{
    TRect R(0, 0, MaxWidth, 0);
    Canvas()->Font()->Assign(Font());
    // A memory context allows measuring without a window to draw on.
    HDC DC = CreateCompatibleDC(nullptr);
    Canvas()->SetHandle(DC);
    Canvas()->TextRect(R, AHint, TTextFormat{tfCalcRect, tfWordBreak});
    // The canvas must release the context before it is deleted.
    Canvas()->SetHandle(nullptr);
    DeleteDC(DC);
    // Adds the margins Paint leaves, 4 pixels left and right and 2 above and below: a text of 100
    // by 13 needs 108 by 17.
    return TRect(0, 0, R.Width() + 8, R.Height() + 4);
}

TRect THintWindow::PlaceAtPointer(const TPoint& Cursor, const TRect& Size)
{
    const int Width = Size.Width();
    const int Height = Size.Height();
    TRect R(Cursor.x, Cursor.y + 20, Cursor.x + Width, Cursor.y + 20 + Height);
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (!GetMonitorInfo(MonitorFromPoint(POINT{Cursor.x, Cursor.y}, MONITOR_DEFAULTTONEAREST), &Info))
        return R;
    const RECT& Screen = Info.rcMonitor;
    // On a screen ending at 1080, a hint 17 high for a pointer at y 1060 would end at 1097, so it
    // goes above instead, from 1041 to 1058.
    if (R.bottom > Screen.bottom)
        R = TRect(R.left, Cursor.y - 2 - Height, R.right, Cursor.y - 2);
    // The left edge is applied last, so a hint wider than the screen starts at its left side and
    // runs over on the right.
    const int Left = std::max<int>(Screen.left, std::min<int>(R.left, Screen.right - Width));
    const int Top = std::max<int>(Screen.top, R.top);
    return TRect(Left, Top, Left + Width, Top + Height);
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint)
{
    SetCaption(AHint);
    SetBounds(Rect.left, Rect.top, Rect.Width(), Rect.Height());
    SetWindowPos(Handle(), HWND_TOPMOST, Rect.left, Rect.top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    // Draws the new text at once, also when the window was already showing another hint.
    Repaint();
}

void THintWindow::Paint()
{
    TRect R = ClientRect();
    Canvas()->Brush()->SetColor(clInfoBk);
    Canvas()->FillRect(R);
    Canvas()->Brush()->SetColor(clBlack);
    Canvas()->FrameRect(R);
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->Assign(Font());
    TRect TextR(R.left + 4, R.top + 2, R.right - 4, R.bottom - 2);
    Canvas()->TextRect(TextR, Caption(), TTextFormat{tfWordBreak});
}
