#include "vcl/TPopupMenu.h"

#include "vcl/TApplication.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenuWindow.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// How long the pointer rests on an item before the submenu there opens, or before an open
// submenu of another item closes: the desktop's menu show delay.
constexpr ULONGLONG SubmenuShowDelayMs = 400;

// Sets whether the thread's keyboard messages wait in its queue, for a scope.
class KeyboardHold
{
public:
    explicit KeyboardHold(bool Hold) : FPrevious(WinKernel::HoldKeyboardMessages(Hold)) {}
    ~KeyboardHold() { WinKernel::HoldKeyboardMessages(FPrevious); }
    KeyboardHold(const KeyboardHold&) = delete;
    KeyboardHold& operator=(const KeyboardHold&) = delete;

private:
    bool FPrevious;
};
} // namespace

void TPopupMenu::DoPopup(TObject* Sender)
{
    if (OnPopup)
        OnPopup(Sender);
}

std::unique_ptr<TPopupMenuWindow> TPopupMenu::CreatePopupWindow(TMenuItem* AItems, TCustomImageList* AImages)
{
    return std::make_unique<TPopupMenuWindow>(AItems, AImages);
}

void TPopupMenu::CloseMenu()
{
    if (FShowing)
        FCloseRequested = true;
}

void TPopupMenu::Popup(int X, int Y)
{
    if (FShowing)
        return;
    DoPopup(this);
    UpdateItems();
    FShowing = true;
    FCloseRequested = false;
    if (Application)
        Application->CancelHint();

    std::vector<std::unique_ptr<TPopupMenuWindow>> Windows;
    Windows.push_back(CreatePopupWindow(Items(), Images()));
    Windows.back()->ShowAt(X, Y);
    TMenuItem* Chosen = nullptr;
    bool Done = false;
    // The keys are this loop's, even when it runs inside a loop that held them.
    const KeyboardHold OwnKeys(false);

    // The item the pointer rests on, and when the submenus are to follow it: that item's submenu
    // opens (another one open from its menu closes first), or an open one closes.
    TPopupMenuWindow* HoverWindow = nullptr;
    int HoverIndex = -1;
    ULONGLONG HoverDue = 0;

    auto CloseSubmenusOf = [&](TPopupMenuWindow* Window) {
        while (Windows.size() > 1 && Windows.back().get() != Window)
            Windows.pop_back();
        HoverWindow = nullptr;
    };
    // Opens the submenu of an item; from the keyboard with its first item highlighted.
    auto OpenSubmenu = [this, &Windows](TPopupMenuWindow* Owner, int Index, bool SelectFirst) {
        TMenuItem* Item = Owner->VisibleItems()[static_cast<size_t>(Index)];
        Windows.push_back(CreatePopupWindow(Item, Owner->Images()));
        const TRect R = Owner->ItemRect(Index);
        const TPoint TopLeft = Owner->ClientToScreen(TPoint(R.left, R.top));
        Windows.back()->ShowSubmenu(Bounds(TopLeft.x, TopLeft.y, R.Width(), R.Height()), Owner->BoundsRect());
        if (SelectFirst)
            Windows.back()->SelectNextItem(true);
    };
    // The item of a window whose submenu is to show: an enabled item with a submenu, else none.
    auto SubmenuItem = [](TPopupMenuWindow* Window, int Index) -> TMenuItem* {
        if (Index < 0)
            return nullptr;
        TMenuItem* Item = Window->VisibleItems()[static_cast<size_t>(Index)];
        return Item->Enabled() && Item->Count() > 0 ? Item : nullptr;
    };
    // The submenu open from a window (its items are one of the window's items), or null.
    auto OpenFrom = [&Windows](TPopupMenuWindow* Window) -> TMenuItem* {
        for (size_t I = 0; I + 1 < Windows.size(); ++I)
            if (Windows[I].get() == Window)
                return Windows[I + 1]->MenuItems();
        return nullptr;
    };
    // Chooses the highlighted item of the deepest window: a submenu opens, a command ends the menu.
    auto Choose = [&](TPopupMenuWindow* Window, int Index, bool FromKeys) {
        if (Index < 0)
            return;
        TMenuItem* Item = Window->VisibleItems()[static_cast<size_t>(Index)];
        if (!Item->Enabled())
            return;
        if (Item->Count() > 0)
        {
            if (OpenFrom(Window) == Item && !FromKeys)
                return;
            CloseSubmenusOf(Window);
            OpenSubmenu(Window, Index, FromKeys);
            return;
        }
        Chosen = Item;
        Done = true;
    };
    // The pointer moved onto an item of a window (or off its items): the menus it came through
    // keep the items that lead to it highlighted, and the submenus are to follow the item once
    // the pointer has rested there.
    auto Hover = [&](TPopupMenuWindow* Window, int Index) {
        for (size_t I = 0; I + 1 < Windows.size() && Windows[I].get() != Window; ++I)
        {
            const std::vector<TMenuItem*>& Items = Windows[I]->VisibleItems();
            const auto Leading = std::find(Items.begin(), Items.end(), Windows[I + 1]->MenuItems());
            if (Leading != Items.end())
                Windows[I]->SetSelected(static_cast<int>(Leading - Items.begin()));
        }
        if (SubmenuItem(Window, Index) == OpenFrom(Window))
            HoverWindow = nullptr;
        else if (HoverWindow != Window || HoverIndex != Index)
        {
            HoverWindow = Window;
            HoverIndex = Index;
            HoverDue = GetTickCount64() + SubmenuShowDelayMs;
        }
    };
    auto HoverDone = [&] {
        TPopupMenuWindow* Window = std::exchange(HoverWindow, nullptr);
        CloseSubmenusOf(Window);
        if (SubmenuItem(Window, HoverIndex))
            OpenSubmenu(Window, HoverIndex, false);
    };
    auto WindowAt = [&Windows](POINT P) -> TPopupMenuWindow* {
        for (auto It = Windows.rbegin(); It != Windows.rend(); ++It)
            if ((*It)->BoundsRect().Contains(TPoint(P.x, P.y)))
                return It->get();
        return nullptr;
    };

    while (!Done && !FCloseRequested && !(Application && Application->Terminated()))
    {
        if (HoverWindow && GetTickCount64() >= HoverDue)
            HoverDone();
        MSG Msg;
        if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (const ULONGLONG Now = GetTickCount64(); HoverWindow && HoverDue > Now)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(HoverDue - Now), QS_ALLINPUT);
            else if (!HoverWindow)
                WaitMessage();
            continue;
        }
        if (Msg.message == WM_QUIT)
        {
            PostQuitMessage(static_cast<int>(Msg.wParam));
            break;
        }
        TPopupMenuWindow* Top = Windows.back().get();
        switch (Msg.message)
        {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // The keys move the highlight themselves: a rest of the pointer no longer counts.
            HoverWindow = nullptr;
            switch (Msg.wParam)
            {
            case VK_UP:
                Top->SelectNextItem(false);
                break;
            case VK_DOWN:
                Top->SelectNextItem(true);
                break;
            case VK_RIGHT:
                if (Top->Selected() >= 0 && Top->VisibleItems()[static_cast<size_t>(Top->Selected())]->Count() > 0)
                    Choose(Top, Top->Selected(), true);
                break;
            case VK_RETURN:
            case VK_SPACE:
                Choose(Top, Top->Selected(), true);
                break;
            case VK_LEFT:
                if (Windows.size() > 1)
                    Windows.pop_back();
                break;
            case VK_ESCAPE:
                if (Windows.size() > 1)
                    Windows.pop_back();
                else
                    Done = true;
                break;
            case VK_MENU:
            case VK_F10:
                Done = true;
                break;
            default:
                break;
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        {
            TPopupMenuWindow* Window = WindowAt(Msg.pt);
            if (!Window)
            {
                if (Msg.message != WM_MOUSEMOVE && Msg.message != WM_LBUTTONUP && Msg.message != WM_RBUTTONUP)
                    Done = true;
                break;
            }
            const TPoint P = Window->ScreenToClient(TPoint(Msg.pt.x, Msg.pt.y));
            const int Index = Window->ItemAtPos(P.y);
            Window->SetSelected(Index);
            if (Msg.message == WM_MOUSEMOVE)
                Hover(Window, Index);
            else if (Msg.message == WM_LBUTTONUP || Msg.message == WM_RBUTTONUP)
                Choose(Window, Index, false);
            break;
        }
        default:
        {
            // The rest is the program's, as in its own loop: the application's message handler
            // sees it first (a list hears of the pointer leaving it for the menu, say). A handler
            // may pump the thread's messages itself (a tuning does while it waits): the keys
            // stay in the queue for this loop meanwhile.
            const KeyboardHold HeldKeys(true);
            if (Application)
                Application->DispatchRetrieved(Msg);
            else
            {
                TranslateMessage(&Msg);
                DispatchMessage(&Msg);
            }
            break;
        }
        }
    }
    Windows.clear();
    FShowing = false;
    FCloseRequested = false;
    if (Chosen)
        Chosen->Click();
}
