/*
 * Makes registered windows snap to one another and to the work area, and carries the docked ones
 * along with the main window. Registration puts this object's handlers into the form's fields;
 * OnSysCommand then picks the window being moved or sized, OnWindowPosChanging corrects each
 * proposed position, and OnExitSizeMove ends the gesture. The methods share FGroupRect, the
 * rectangle round the docked windows, and each window's offsets from its edges. After windows
 * dock, leave or change size, RecomputeGroup must renew both and Recount the totals, or the next
 * move places windows from old offsets.
 */
#include "core/CStickyDialogManager.h"

#include "utils/TFreeWatcher.h"
#include "vcl/TCustomForm.h"
#include "win/Monitors.h"
#include "win/Rects.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr WPARAM StickySizeCommand = 0xF000;
constexpr WPARAM StickyMoveCommand = 0xF010;
// The size command carries its edge in the low four bits and is masked before it is compared; the
// two move commands are compared whole.
constexpr WPARAM StickyDragMoveCommand = 0xF012;

// Gives -1, 0 or 1. Callers multiply the gap by it, so the gap points away from the neighbour, and
// equal edges add no gap.
int Sign(int Value)
{
    return (Value > 0) - (Value < 0);
}

RECT Shifted(RECT R, int dx, int dy)
{
    OffsetRect(&R, dx, dy);
    return R;
}

// Rectangles that merely share an edge do not intersect, since right and bottom are exclusive. A
// rectangle inflated by 10 therefore reaches a neighbour 9 pixels away but not one 10 pixels away.
bool Intersects(const RECT& A, const RECT& B)
{
    RECT Common;
    return IntersectRect(&Common, &A, &B) != FALSE;
}

RECT ProposalRect(const WINDOWPOS& Pos)
{
    return RECT{Pos.x, Pos.y, Pos.x + Pos.cx, Pos.y + Pos.cy};
}

void PassToDefault(HWND Window, TMessage& Message)
{
    Message.Result = DefWindowProc(Window, Message.Msg, Message.WParam, Message.LParam);
}
} // namespace

CStickyDialogManager::CStickyDialogManager() : FWatcher(std::make_unique<TFreeWatcher>())
{
    // The callback holds a plain pointer to this object; the watcher is owned here, and the
    // destructor unwatches the forms that are still registered.
    FWatcher->OnFreed = [this](TComponent* Form) { ForgetWindow(Form); };
    // The work area of the primary monitor: the one nearest to the empty rectangle at the origin.
    RECT Origin{0, 0, 0, 0};
    MONITORINFO Info;
    if (GetMonitorInfo(MonitorFromRect(&Origin, MONITOR_DEFAULTTONEAREST), &Info))
        FWorkArea = Info.rcWork;
}

// Gives the forms their earlier handlers back, since the fields would otherwise keep calling a
// destroyed object. Forms freed earlier were taken out by ForgetWindow, so their field pointers
// are no longer in the map. A null pointer means that the form offered no such field.
CStickyDialogManager::~CStickyDialogManager()
{
    for (auto& [Handle, Info] : FWindows)
    {
        if (Info->Handlers.OnWindowPosChanging)
            *Info->Handlers.OnWindowPosChanging = Info->SavedOnWindowPosChanging;
        if (Info->Handlers.OnSysCommand)
            *Info->Handlers.OnSysCommand = Info->SavedOnSysCommand;
        if (Info->Handlers.OnExitSizeMove)
            *Info->Handlers.OnExitSizeMove = Info->SavedOnExitSizeMove;
        FWatcher->Unwatch(Info->Form);
    }
    FWindows.clear();
}

_tagStickyWindowInfo* CStickyDialogManager::Find(HWND Window) const
{
    const auto It = FWindows.find(Window);
    return It == FWindows.end() ? nullptr : It->second.get();
}

const _tagStickyWindowInfo* CStickyDialogManager::WindowInfo(HWND Window) const
{
    return Find(Window);
}

HWND CStickyDialogManager::DockParent(HWND Window) const
{
    const auto It = FDockLinks.find(Window);
    return It == FDockLinks.end() ? nullptr : It->second;
}

// The main window is the one at level 0. A window docked straight to it has level 1, one docked to
// that has level 2, and a free window has -1. Null when no main window is registered.
_tagStickyWindowInfo* CStickyDialogManager::MainWindow() const
{
    for (const auto& [Handle, Info] : FWindows)
        if (Info->DockLevel == 0)
            return Info.get();
    return nullptr;
}

// Tells this manager's own handlers by the object they are bound to. If one were saved as the
// earlier handler, OnSysCommand would call itself without end.
bool CStickyDialogManager::IsOwnHandler(const TStickyMessageHandler& Handler) const
{
    return Handler && Handler.Data() == static_cast<const void*>(this);
}

void CStickyDialogManager::RegisterStickyWindow(TCustomForm* Form, const _tagStickyWindowHandlers* Handlers,
                                                bool IsMain)
{
    if (!Form || !Handlers)
        return;
    const HWND Handle = Form->Handle();
    // A form whose window was made anew since it registered keeps its record under the new handle.
    for (auto It = FWindows.begin(); It != FWindows.end(); ++It)
        if (It->second->Form == Form && It->first != Handle)
        {
            const HWND Old = It->first;
            // The dock links name windows by handle, so they are dissolved under the old handle
            // before the record moves to the new one.
            if (It->second->DockLevel >= 0)
                ReleaseDependants(Old);
            FDockLinks.erase(Old);
            // Moving the node keeps the record at its address, so FMovingWindow and FSizingWindow
            // stay valid if they point to it. The iterator no longer belongs to the map
            // afterwards, hence the break.
            auto Node = FWindows.extract(It);
            Node.key() = Handle;
            Node.mapped()->Handle = Handle;
            FWindows.insert(std::move(Node));
            break;
        }
    _tagStickyWindowInfo* Info = Find(Handle);
    if (Info)
    {
        // Registered again (a window registers each time it is shown): the handlers saved the first
        // time stay, since the fields now hold this manager's own. The window starts free, and
        // whatever was docked to it is let go.
        if (Info->DockLevel >= 0)
            ReleaseDependants(Handle);
        FDockLinks.erase(Handle);
    }
    else
    {
        auto Record = std::make_unique<_tagStickyWindowInfo>();
        Info = Record.get();
        Info->Handle = Handle;
        Info->Form = Form;
        Info->Handlers = *Handlers;
        // When the field already holds this manager's handler, the saved one stays empty, and
        // OnSysCommand then uses the default procedure.
        if (Handlers->OnWindowPosChanging && !IsOwnHandler(*Handlers->OnWindowPosChanging))
            Info->SavedOnWindowPosChanging = *Handlers->OnWindowPosChanging;
        if (Handlers->OnSysCommand && !IsOwnHandler(*Handlers->OnSysCommand))
            Info->SavedOnSysCommand = *Handlers->OnSysCommand;
        if (Handlers->OnExitSizeMove && !IsOwnHandler(*Handlers->OnExitSizeMove))
            Info->SavedOnExitSizeMove = *Handlers->OnExitSizeMove;
        FWindows[Handle] = std::move(Record);
        FWatcher->Watch(Form);
    }
    Info->DockLevel = IsMain ? 0 : -1;
    Info->Confirmed = true;
    Info->Rect = Form->BoundsRect();
    Info->Visible = Form->Visible();

    if (Handlers->OnWindowPosChanging)
        *Handlers->OnWindowPosChanging = Bind(this, &CStickyDialogManager::OnWindowPosChanging);
    if (Handlers->OnSysCommand)
        *Handlers->OnSysCommand = Bind(this, &CStickyDialogManager::OnSysCommand);
    if (Handlers->OnExitSizeMove)
        *Handlers->OnExitSizeMove = Bind(this, &CStickyDialogManager::OnExitSizeMove);

    if (IsMain)
    {
        // The group starts as the main window alone, so its offsets from the group's edges are all
        // zero; RecomputeGroup widens the rectangle as windows dock.
        FGroupRect = Info->Rect;
        Info->OffsetLeft = Info->OffsetTop = Info->OffsetRight = Info->OffsetBottom = 0;
    }
    Recount();
}

// Called by the watcher. The dependants are released while the record can still be found, and the
// moving and sizing pointers are cleared before the erase destroys what they point to. Counts and
// group are then taken from the windows that remain.
void CStickyDialogManager::ForgetWindow(TComponent* Form)
{
    for (auto It = FWindows.begin(); It != FWindows.end(); ++It)
    {
        _tagStickyWindowInfo* Info = It->second.get();
        if (Info->Form != Form)
            continue;
        // The form is being freed: its fields are gone, so nothing is written back into them.
        const HWND Handle = It->first;
        if (Info->DockLevel >= 0)
            ReleaseDependants(Handle);
        FDockLinks.erase(Handle);
        if (FMovingWindow == Info)
            FMovingWindow = nullptr;
        if (FSizingWindow == Info)
            FSizingWindow = nullptr;
        FWindows.erase(It);
        Recount();
        RecomputeGroup();
        return;
    }
}

// Works out how far R must go to touch S on each axis, with 0 for an axis out of reach. With a
// distance of 10, R (0,0,100,100) and S (106,0,200,100) give dx 6, dy 0 and contact bit 1. The gap
// is not included; callers add it.
CStickyDialogManager::TSnapOffset CStickyDialogManager::SnapOffset(const RECT& R, const RECT& S) const
{
    TSnapOffset Result;
    RECT Near = R;
    InflateRect(&Near, FSnapDistance, FSnapDistance);
    if (!Intersects(Near, S))
        return Result;
    int dxA = S.left - R.right;
    const int dxB = S.right - R.left;
    int dyA = S.top - R.bottom;
    const int dyB = S.bottom - R.top;
    // When S lies below R with space between, zero wins the comparison for dx, so only the
    // vertical pull is left; the next test does the same for dy. A window diagonally below and to
    // the right thus gets no pull at all.
    if (S.top > R.bottom)
        dxA = 0;
    if (S.left > R.right)
        dyA = 0;
    Result.dx = std::abs(dxA) < std::abs(dxB) ? dxA : dxB;
    Result.dy = std::abs(dyA) < std::abs(dyB) ? dyA : dyB;
    // Bit 1 stands for the horizontal axis and bit 2 for the vertical one. They are set before the
    // offsets are cut to zero, so a caller can tell an exact touch, where the offset is 0 with its
    // bit set, from a window that is too far away.
    if (std::abs(Result.dx) <= FSnapDistance && S.top <= R.bottom)
        Result.Contact |= 1;
    if (std::abs(Result.dy) <= FSnapDistance && S.left <= R.right)
        Result.Contact |= 2;
    if (std::abs(Result.dx) > FSnapDistance)
        Result.dx = 0;
    if (std::abs(Result.dy) > FSnapDistance)
        Result.dy = 0;
    return Result;
}

// Takes the nearer side on each axis: with a work area of 0 to 1920 and R from 8 to 408, the
// candidates are -8 and 1512, so dx is -8 if that is within the snap distance. False also when R
// already lies exactly on the edge, as nothing has to change.
bool CStickyDialogManager::SnapToWorkArea(RECT& R) const
{
    const RECT& W = FWorkArea;
    int dx = std::abs(W.left - R.left) < std::abs(W.right - R.right) ? W.left - R.left : W.right - R.right;
    int dy = std::abs(W.top - R.top) < std::abs(W.bottom - R.bottom) ? W.top - R.top : W.bottom - R.bottom;
    if (std::abs(dx) > FSnapDistance)
        dx = 0;
    if (std::abs(dy) > FSnapDistance)
        dy = 0;
    if (dx == 0 && dy == 0)
        return false;
    // A move shifts the whole rectangle and keeps its size; sizing shifts the dragged edges and
    // leaves the others where they are.
    if (FMovingWindow)
    {
        OffsetRect(&R, dx, dy);
        return true;
    }
    if (SizingLeft())
        R.left += dx;
    if (SizingRight())
        R.right += dx;
    if (SizingTop())
        R.top += dy;
    if (SizingBottom())
        R.bottom += dy;
    return true;
}

// Rebuilds the group from the docked windows' rectangles and then each window's offsets. With a
// group from 0 to 500, a window from 300 to 500 gets OffsetLeft 300 and OffsetRight 0; after the
// group shifts by 40, PlaceDockedRects puts it at 340 to 540.
void CStickyDialogManager::RecomputeGroup()
{
    bool First = true;
    for (const auto& [Handle, Info] : FWindows)
    {
        if (!Info->Docked())
            continue;
        // Starts from the first docked window instead of the old rectangle, since a union with the
        // old one could never shrink.
        if (First)
            FGroupRect = Info->Rect;
        else
            UnionRect(&FGroupRect, &FGroupRect, &Info->Rect);
        First = false;
    }
    for (const auto& [Handle, Info] : FWindows)
    {
        if (!Info->Docked() && Info->DockLevel != 0)
            continue;
        Info->OffsetLeft = Info->Rect.left - FGroupRect.left;
        Info->OffsetTop = Info->Rect.top - FGroupRect.top;
        Info->OffsetRight = Info->Rect.right - FGroupRect.right;
        Info->OffsetBottom = Info->Rect.bottom - FGroupRect.bottom;
    }
}

void CStickyDialogManager::Recount()
{
    int Docked = 0;
    for (const auto& [Handle, Info] : FWindows)
        if (Info->Docked() && Info->DockLevel != 0)
            ++Docked;
    FDockedCount = Docked;
    // The main window belongs to neither count: four windows with two docked leave one free.
    // Hidden windows count as free, so a nonzero value says only that an attach pass is worth
    // trying.
    FFreeCount = static_cast<int>(FWindows.size()) - 1 - Docked;
}

// The reverse of RecomputeGroup: rectangles come from the group and the offsets. It changes the
// records only; MoveDockedWindows moves the windows on screen.
void CStickyDialogManager::PlaceDockedRects()
{
    for (const auto& [Handle, Info] : FWindows)
    {
        if (!Info->Docked())
            continue;
        Info->Rect = RECT{FGroupRect.left + Info->OffsetLeft, FGroupRect.top + Info->OffsetTop,
                          FGroupRect.right + Info->OffsetRight, FGroupRect.bottom + Info->OffsetBottom};
    }
}

// Relies on Recount having run, because a count of zero ends it at once. The window being dragged
// is left out, as the system places it from the WINDOWPOS that OnWindowPosChanging has corrected.
// The others pass through that handler without effect, being neither the moving nor the sizing
// window.
void CStickyDialogManager::MoveDockedWindows()
{
    if (FDockedCount < 1)
        return;
    const _tagStickyWindowInfo* Active = FSizingWindow ? FSizingWindow : FMovingWindow;
    // Collected first: the batch's WM_WINDOWPOSCHANGING comes back into this manager.
    struct TMove
    {
        HWND Handle;
        int X, Y;
    };
    std::vector<TMove> Moves;
    for (const auto& [Handle, Info] : FWindows)
        if (Info->Docked() && Info.get() != Active)
            Moves.push_back({Handle, FGroupRect.left + Info->OffsetLeft, FGroupRect.top + Info->OffsetTop});
    HDWP Batch = BeginDeferWindowPos(FDockedCount);
    // DeferWindowPos may return a different handle, which the next call must use. Null means that
    // the batch is lost, and then neither it nor EndDeferWindowPos may be called again.
    for (const TMove& Move : Moves)
        if (Batch)
            Batch = DeferWindowPos(Batch, Move.Handle, nullptr, Move.X, Move.Y, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (Batch)
        EndDeferWindowPos(Batch);
}

// Frees everything docked to Window, directly or through others: with B on A and C on B, releasing
// A sets both B and C to -1. Window's own link goes too, but its level is left to the caller.
void CStickyDialogManager::ReleaseDependants(HWND Window)
{
    FDockLinks.erase(Window);
    for (;;)
    {
        HWND Child = nullptr;
        // The search starts afresh for each child because the recursion erases links, which would
        // invalidate an iterator kept across it.
        for (const auto& [C, Parent] : FDockLinks)
            if (Parent == Window)
            {
                Child = C;
                break;
            }
        if (!Child)
            return;
        if (_tagStickyWindowInfo* Info = Find(Child); Info && Info->DockLevel != 0)
            Info->DockLevel = -1;
        ReleaseDependants(Child); // removes the child's own link, so the search ends
    }
}

// Moves the group by the distance between the active window's last rectangle and the proposal,
// then docks at most one free, visible window that has come within reach of a docked one. When
// nothing docks, the group may snap to the work area instead. True when either happened; false
// also when no window is being moved or sized.
bool CStickyDialogManager::AttachPass(const WINDOWPOS& Proposal)
{
    _tagStickyWindowInfo* W = FMovingWindow ? FMovingWindow : FSizingWindow;
    if (!W)
        return false;
    const int ShiftX = Proposal.x - W->Rect.left;
    const int ShiftY = Proposal.y - W->Rect.top;
    OffsetRect(&FGroupRect, ShiftX, ShiftY);
    if (FFreeCount != 0)
    {
        for (auto D = FWindows.rbegin(); D != FWindows.rend(); ++D)
        {
            _tagStickyWindowInfo& Docked = *D->second;
            if (!Docked.Docked())
                continue;
            const RECT R = Shifted(Docked.Rect, ShiftX, ShiftY);
            for (const auto& [Handle, U] : FWindows)
            {
                if (U->Docked() || !U->Visible)
                    continue;
                TSnapOffset Snap = SnapOffset(U->Rect, R);
                if (Snap.dx == 0 && Snap.dy == 0)
                    continue;
                // With a gap of 2, a free window at 106 beside a docked one ending at 100 has dx
                // -6, which becomes -4, and it lands at 102. A window already standing at 102 has
                // dx -2, which the gap cancels, so it is docked without moving.
                if (Snap.dx != 0)
                    Snap.dx += FGap * Sign(U->Rect.left - R.left);
                if (Snap.dy != 0)
                    Snap.dy += FGap * Sign(U->Rect.top - R.top);
                OffsetRect(&U->Rect, Snap.dx, Snap.dy);
                // Must come before U gets its level: U is not docked yet, so its rectangle, just
                // snapped, is not overwritten from old offsets. RecomputeGroup then gives it fresh
                // ones.
                PlaceDockedRects();
                U->DockLevel = Docked.DockLevel + 1;
                FDockLinks[Handle] = D->first;
                U->Confirmed = true;
                RecomputeGroup();
                return true;
            }
        }
    }
    return SnapToWorkArea(FGroupRect);
}

// Snaps one window to the docked windows and, failing that, to the work area. True means that
// W.Rect holds the place to use; on false the caller stores the proposal itself.
bool CStickyDialogManager::MoveSnap(_tagStickyWindowInfo& W, RECT P)
{
    int BestLevel = W.DockLevel;
    _tagStickyWindowInfo* Parent = nullptr;
    int dx = 0, dy = 0;
    unsigned Contact = 0;
    int GapX = 0, GapY = 0;
    const bool Free = W.DockLevel < 0;
    for (const auto& [Handle, S] : FWindows)
    {
        // A docked window looks only at lower levels, so it cannot dock to one of its own
        // dependants and close a ring of links. For the main window, at level 0, no candidate is
        // left, and only the work area can pull it.
        if (S.get() == &W || !S->Docked() || (!Free && S->DockLevel >= W.DockLevel))
            continue;
        const TSnapOffset Snap = SnapOffset(P, S->Rect);
        Contact = Snap.Contact;
        if (Snap.Contact & 1)
            GapX = FGap * Sign(P.left - S->Rect.left);
        if (Snap.Contact & 2)
            GapY = FGap * Sign(P.top - S->Rect.top);
        // A free window (level -1) takes any parent: the levels compare as unsigned numbers.
        const bool Lower = static_cast<unsigned>(S->DockLevel) < static_cast<unsigned>(BestLevel);
        if (Snap.dx != 0 && (dx == 0 || std::abs(Snap.dx) < std::abs(dx)))
        {
            dx = Snap.dx + GapX;
            Contact = 4;
            if (Lower)
                BestLevel = S->DockLevel, Parent = S.get();
        }
        // Compared again, since the horizontal branch above may just have lowered BestLevel.
        const bool LowerY = static_cast<unsigned>(S->DockLevel) < static_cast<unsigned>(BestLevel);
        if (Snap.dy != 0 && (dy == 0 || std::abs(Snap.dy) < std::abs(dy)))
        {
            dy = Snap.dy + GapY;
            Contact = 4;
            if (LowerY)
                BestLevel = S->DockLevel, Parent = S.get();
        }
    }
    if (dx != 0 || dy != 0 || Contact != 0)
    {
        // A window that already touches exactly is pushed out to the gap.
        if ((Contact & 1) && dx == 0)
            dx = GapX;
        if ((Contact & 2) && dy == 0)
            dy = GapY;
        OffsetRect(&P, dx, dy);
        W.Rect = P;
        if (Parent && BestLevel >= 0)
        {
            FDockLinks[W.Handle] = Parent->Handle;
            W.DockLevel = BestLevel + 1;
            // The dock is provisional while the drag lasts; OnExitSizeMove confirms it.
            W.Confirmed = false;
        }
        return true;
    }
    // Nothing is in reach any more, so the window comes loose and the windows docked to it are
    // freed with it. ReleaseDependants also removes its own link.
    if (W.DockLevel > 0)
    {
        W.DockLevel = -1;
        ReleaseDependants(W.Handle);
    }
    if (SnapToWorkArea(P))
    {
        W.Rect = P;
        return true;
    }
    return false;
}

// The sizing counterpart of MoveSnap for a free window: only the dragged edges follow the snap.
// W.Rect takes the proposal first, so it keeps up with the drag even when the result is false.
bool CStickyDialogManager::SizeSnap(_tagStickyWindowInfo& W, RECT P)
{
    if (W.Docked())
        return false;
    W.Rect = P;
    int BestLevel = W.DockLevel;
    _tagStickyWindowInfo* Parent = nullptr;
    int dx = 0, dy = 0;
    unsigned Contact = 0;
    int EdgeGapX = 0, EdgeGapY = 0;
    // The gap pulls the dragged edge back towards its own window. A right edge at 94 beside a
    // neighbour starting at 100, with a gap of 2, moves by 6 - 2 = 4 and stops at 98.
    if (SizingLeft())
        EdgeGapX = FGap;
    if (SizingRight())
        EdgeGapX = -FGap;
    if (SizingTop())
        EdgeGapY = FGap;
    if (SizingBottom())
        EdgeGapY = -FGap;
    bool Apart = false;
    for (const auto& [Handle, S] : FWindows)
    {
        if (S.get() == &W || !S->Docked())
            continue;
        const TSnapOffset Snap = SnapOffset(P, S->Rect);
        Contact = Snap.Contact;
        const bool Lower = static_cast<unsigned>(S->DockLevel) < static_cast<unsigned>(BestLevel);
        if (Snap.dx != 0 && (dx == 0 || std::abs(Snap.dx) < std::abs(dx)))
        {
            dx = SizingLeft() ? Snap.dx + FGap : Snap.dx - FGap;
            Contact = 4;
            if (Lower)
                BestLevel = S->DockLevel, Parent = S.get();
        }
        const bool LowerY = static_cast<unsigned>(S->DockLevel) < static_cast<unsigned>(BestLevel);
        if (Snap.dy != 0 && (dy == 0 || std::abs(Snap.dy) < std::abs(dy)))
        {
            dy = SizingTop() ? Snap.dy + FGap : Snap.dy - FGap;
            Contact = 4;
            if (LowerY)
                BestLevel = S->DockLevel, Parent = S.get();
        }
        if (!Apart)
        {
            RECT Near = P;
            InflateRect(&Near, FSnapDistance, FSnapDistance);
            Apart = !Intersects(Near, S->Rect);
        }
    }
    if (dx != 0 || dy != 0 || Contact != 0)
    {
        if ((Contact & 1) && dx == 0)
            dx = EdgeGapX;
        if ((Contact & 2) && dy == 0)
            dy = EdgeGapY;
        if (SizingLeft())
            P.left += dx;
        else if (SizingRight())
            P.right += dx;
        if (SizingTop())
            P.top += dy;
        else if (SizingBottom())
            P.bottom += dy;
        W.Rect = P;
        if (Parent && BestLevel >= 0)
        {
            FDockLinks[W.Handle] = Parent->Handle;
            W.DockLevel = BestLevel + 1;
            W.Confirmed = false;
        }
        return true;
    }
    if (Apart && W.DockLevel > 0)
    {
        W.DockLevel = -1;
        FDockLinks.erase(W.Handle); // its dependants keep their links
    }
    if (SnapToWorkArea(P))
    {
        W.Rect = P;
        return true;
    }
    return false;
}

// Sizes a docked window to P and shifts its neighbours to suit. The caller must run RecomputeGroup
// afterwards, because windows held back below may not have gone the full way that the group's
// edges were moved here.
void CStickyDialogManager::ResizeDocked(_tagStickyWindowInfo& W, const RECT& P)
{
    const int dLeft = SizingLeft() ? P.left - W.Rect.left : 0;
    const int dRight = SizingRight() ? P.right - W.Rect.right : 0;
    const int dTop = SizingTop() ? P.top - W.Rect.top : 0;
    const int dBottom = SizingBottom() ? P.bottom - W.Rect.bottom : 0;
    FGroupRect.left += dLeft;
    FGroupRect.right += dRight;
    FGroupRect.top += dTop;
    FGroupRect.bottom += dBottom;
    // Every docked window that lies wholly beyond a dragged edge goes with that edge, as the group
    // goes with a move: the one docked to the edge and those docked further out alike, whichever
    // window their dock links name (the favourites window beside the screen window may be linked
    // to the control panel below it). A window beside the edges stays. Growing keeps them all
    // apart, since each side's windows go outwards by the same amount.
    struct TShift
    {
        _tagStickyWindowInfo* Window;
        RECT From;
        int dx, dy;
        RECT To() const { return Shifted(From, dx, dy); }
    };
    std::vector<TShift> Shifts;
    for (const auto& [Handle, S] : FWindows)
    {
        if (S.get() == &W || !S->Docked())
            continue;
        const RECT& R = S->Rect;
        // If W spans 100 to 500 and its right edge goes to 540, a window starting at 502 gets dx
        // 40 and lands at 542, while one below W that spans 100 to 500 gets dx 0.
        const int dx = R.right <= W.Rect.left ? dLeft : R.left >= W.Rect.right ? dRight : 0;
        const int dy = R.bottom <= W.Rect.top ? dTop : R.top >= W.Rect.bottom ? dBottom : 0;
        Shifts.push_back({S.get(), R, dx, dy});
    }
    // An edge drawn inwards takes its windows only as far as the gap before a window that stands
    // in their way (the side windows reach down beside the control panel, which stays when the
    // screen window narrows): each pass holds back a window that would come nearer than the gap
    // to one ahead of it on the way it goes, until none does.
    auto Blocked = [this](const TShift& A, bool InwardX, bool InwardY, const RECT& B) {
        // Windows exactly the gap apart do not count as blocked, as the inflated rectangle merely
        // touches B. Which window is ahead is judged from the starting place, so one that A
        // already stood beside does not stop it.
        RECT Near = A.To();
        InflateRect(&Near, FGap, FGap);
        if (!Intersects(Near, B))
            return false;
        const bool AheadX = A.dx > 0 ? B.left >= A.From.right : B.right <= A.From.left;
        const bool AheadY = A.dy > 0 ? B.top >= A.From.bottom : B.bottom <= A.From.top;
        return (InwardX && AheadX) || (InwardY && AheadY);
    };
    // Holding one window back can put it in the way of another that was checked earlier, hence the
    // repeated passes. They end as soon as one changes nothing, and the bound limits them in any
    // case.
    for (std::size_t Pass = 0; Pass <= Shifts.size(); ++Pass)
    {
        bool Held = false;
        for (TShift& A : Shifts)
        {
            // Inward means towards W: a window on its left going right, or one on its right going
            // left. W.Rect must still hold the old rectangle here, which is why it is replaced
            // only at the very end.
            const bool InwardX = A.dx != 0 && (A.dx > 0) == (A.From.right <= W.Rect.left);
            const bool InwardY = A.dy != 0 && (A.dy > 0) == (A.From.bottom <= W.Rect.top);
            if (!InwardX && !InwardY)
                continue;
            auto InTheWay = [&] {
                if (Blocked(A, InwardX, InwardY, P))
                    return true;
                for (const TShift& B : Shifts)
                    if (&B != &A && Blocked(A, InwardX, InwardY, B.To()))
                        return true;
                return false;
            };
            // Takes the shift back one pixel at a time until the way is free: a shift of -40 with
            // room for 25 stops at -25. The loop ends at the latest when the inward shifts reach
            // 0.
            while ((InwardX && A.dx != 0) || (InwardY && A.dy != 0))
            {
                if (!InTheWay())
                    break;
                if (InwardX && A.dx != 0)
                    A.dx -= Sign(A.dx);
                if (InwardY && A.dy != 0)
                    A.dy -= Sign(A.dy);
                Held = true;
            }
        }
        if (!Held)
            break;
    }
    for (const TShift& A : Shifts)
        A.Window->Rect = A.To();
    W.Rect = P;
}

// Notes which window the coming gesture belongs to before passing the command on, because the
// position messages arrive while that call is still running its loop. Both pointers are cleared
// first, so any other command leaves no window active.
void CStickyDialogManager::OnSysCommand(HWND Window, TMessage& Message)
{
    FMovingWindow = nullptr;
    FSizingWindow = nullptr;
    _tagStickyWindowInfo* Info = Find(Window);
    if (!Info)
    {
        PassToDefault(Window, Message);
        return;
    }
    const WPARAM Command = Message.WParam;
    if (Command == StickyMoveCommand || Command == StickyDragMoveCommand)
    {
        // A window shown beside the group since the group last moved (the snapshots window opened
        // by its key) is still free. It is docked where it stands before the move's first step,
        // as the attach pass docks it when the group moves a few pixels: a drag's pointer can
        // come as one large move, which would leave it behind.
        if (Info->DockLevel == 0 && FFreeCount != 0)
            UpdateLayout();
        // Set only after UpdateLayout, which clears FMovingWindow when it finishes.
        FMovingWindow = Info;
    }
    else if ((Command & 0xFFF0) == StickySizeCommand)
    {
        // The keyboard size command (no border) drags no edge; a border gives it in the low bits.
        FSizingWindow = Info;
        const WPARAM Edge = Command & 0x0F;
        // A corner falls into two of the tests: edge 8 gives bits 2 and 8, so both the horizontal
        // and the vertical side are dragged.
        FSizingEdges = 0;
        if (Edge == 1 || Edge == 4 || Edge == 7)
            FSizingEdges |= 1;
        if (Edge == 2 || Edge == 5 || Edge == 8)
            FSizingEdges |= 2;
        if (Edge == 3 || Edge == 4 || Edge == 5)
            FSizingEdges |= 4;
        if (Edge == 6 || Edge == 7 || Edge == 8)
            FSizingEdges |= 8;
    }
    // The earlier handler (the main window's own one ends in the default procedure), else the
    // default procedure, which runs the move or size loop.
    const TStickyMessageHandler Saved = Info->SavedOnSysCommand;
    if (Saved && !IsOwnHandler(Saved))
        Saved(Window, Message);
    else
        PassToDefault(Window, Message);
}

// Corrects the WINDOWPOS in place before the system applies it. Hiding takes a window out of the
// group; sizing and moving are handled only for the window that OnSysCommand picked, so other
// position changes pass unaltered.
void CStickyDialogManager::OnWindowPosChanging(HWND Window, TMessage& Message)
{
    _tagStickyWindowInfo* Info = Find(Window);
    auto* Pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
    if (!Info || !Pos)
        return;
    if (Pos->flags & SWP_HIDEWINDOW)
    {
        Info->Visible = false;
        if (Info->Docked())
        {
            // The main window keeps level 0 even when hidden, since MainWindow finds it by that;
            // its dependants are still freed.
            if (Info->DockLevel != 0)
                Info->DockLevel = -1;
            ReleaseDependants(Window);
            Recount();
            RecomputeGroup();
        }
        return;
    }
    if (Pos->flags & SWP_SHOWWINDOW)
        Info->Visible = true;
    // With this flag x and y carry no position, so no proposal can be formed from them.
    if (Pos->flags & SWP_NOMOVE)
        return;

    if (FSizingWindow == Info && !(Pos->flags & SWP_NOSIZE))
    {
        RECT Proposal = ProposalRect(*Pos);
        if (Info->Docked())
        {
            ResizeDocked(*Info, Proposal);
            RecomputeGroup();
            // ResizeDocked has already set Info->Rect to the proposal, so the pass shifts nothing
            // and serves to dock windows that the sizing brought within reach.
            if (FFreeCount != 0 && AttachPass(*Pos))
                Recount();
            // Snapped as a copy, so that the difference from FGroupRect tells how far the dragged
            // edge must still go.
            RECT Group = FGroupRect;
            if (SnapToWorkArea(Group))
            {
                if (SizingLeft())
                {
                    // Moving the left edge must keep the right one in place: x 6 and cx 300 with d
                    // -6 become 0 and 306, and the right edge stays at 306.
                    const int d = Group.left - FGroupRect.left;
                    Pos->x += d;
                    Pos->cx -= d;
                }
                if (SizingTop())
                {
                    const int d = Group.top - FGroupRect.top;
                    Pos->y += d;
                    Pos->cy -= d;
                }
                if (SizingRight())
                    Pos->cx += Group.right - FGroupRect.right;
                if (SizingBottom())
                    Pos->cy += Group.bottom - FGroupRect.bottom;
                // Info->Rect holds the first proposal by now, so this second call applies just the
                // snap's difference.
                ResizeDocked(*Info, ProposalRect(*Pos));
                RecomputeGroup();
            }
            MoveDockedWindows();
        }
        else if (SizeSnap(*Info, Proposal))
        {
            Pos->x = Info->Rect.left;
            Pos->y = Info->Rect.top;
            Pos->cx = Info->Rect.right - Info->Rect.left;
            Pos->cy = Info->Rect.bottom - Info->Rect.top;
        }
        return;
    }

    if (FMovingWindow == Info)
    {
        bool Changed = false;
        if (Info->DockLevel == 0)
        {
            Changed = AttachPass(*Pos);
            // Comes before MoveDockedWindows, which does nothing at a count of zero: the pass may
            // just have docked the first window.
            Recount();
            PlaceDockedRects();
            // The main window's own edge near the work area's snaps too; the group goes the same
            // way, so that the docked windows stay beside it (the next proposal is taken from the
            // snapped place).
            const RECT Placed = Info->Rect;
            if (!Changed && MoveSnap(*Info, ProposalRect(*Pos)))
            {
                OffsetRect(&FGroupRect, Info->Rect.left - Placed.left, Info->Rect.top - Placed.top);
                PlaceDockedRects();
                Changed = true;
            }
            MoveDockedWindows();
        }
        else
            Changed = MoveSnap(*Info, ProposalRect(*Pos));
        if (Changed)
        {
            Pos->x = Info->Rect.left;
            Pos->y = Info->Rect.top;
        }
        else
        {
            Recount();
            // The unsnapped proposal becomes the base from which the next step's shift is
            // measured.
            Info->Rect = ProposalRect(*Pos);
        }
    }
}

// Confirms a dock made during the drag and takes the group, offsets and counts again, so that the
// next move of the main window carries the newly docked window along.
void CStickyDialogManager::OnExitSizeMove(HWND Window, TMessage& Message)
{
    _tagStickyWindowInfo* W = FMovingWindow ? FMovingWindow : FSizingWindow;
    const bool MoveEnded = FMovingWindow != nullptr;
    if (W)
    {
        W->Confirmed = true;
        RecomputeGroup();
        Recount();
        if (MoveEnded)
        {
            const TStickyMessageHandler Saved = W->SavedOnExitSizeMove;
            if (Saved && !IsOwnHandler(Saved))
                Saved(Window, Message);
        }
    }
    FMovingWindow = nullptr;
    FSizingWindow = nullptr;
}

// Docks free windows near the group where they stand, without a drag. It reads the rectangles from
// the screen and runs the attach pass as if the main window had been moved to where it already is.
// It moves nothing on screen; the new rectangles take effect with the group's next move.
void CStickyDialogManager::UpdateLayout()
{
    FMovingWindow = nullptr;
    FSizingWindow = nullptr;
    for (const auto& [Handle, Info] : FWindows)
    {
        WINDOWINFO WindowInfo;
        if (GetWindowInfo(Handle, &WindowInfo))
            Info->Rect = WindowInfo.rcWindow;
    }
    FMovingWindow = MainWindow();
    if (!FMovingWindow)
        return;
    WINDOWPOS Proposal{};
    Proposal.hwnd = FMovingWindow->Handle;
    Proposal.x = FMovingWindow->Rect.left;
    Proposal.y = FMovingWindow->Rect.top;
    Proposal.cx = FMovingWindow->Rect.right - FMovingWindow->Rect.left;
    Proposal.cy = FMovingWindow->Rect.bottom - FMovingWindow->Rect.top;
    RecomputeGroup();
    // Each pass docks one window at most, so up to three join in one call. A window docked by one
    // pass can draw in another that is near only to it.
    for (int Pass = 0; Pass < 3; ++Pass)
        AttachPass(Proposal);
    // A pass that docked nothing snapped the group's rectangle to the work area, away from the
    // windows it holds: taken from them again, so that the next move places every docked window
    // where the main window goes.
    RecomputeGroup();
    // The counts follow the windows just docked, so that the next move takes them along.
    Recount();
    // No gesture is under way; left set, any later position change of the main window would be
    // handled as a drag.
    FMovingWindow = nullptr;
}
