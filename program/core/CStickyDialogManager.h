#pragma once
// Magnetic docking of the program's top-level windows. A window that the user drags or resizes
// snaps to the edges of the screen's work area and to the windows already docked, docks to them
// with a small gap, and every docked window moves along when the main window moves. A docked
// window resized by an edge takes the docked windows that lie beyond that edge along with it.
//
// The manager takes over three window messages of each registered window while the platform's
// move and size loop runs: WM_SYSCOMMAND to learn that a move or resize begins and which edges
// are dragged, WM_WINDOWPOSCHANGING to correct each intermediate position and move the docked
// windows, WM_EXITSIZEMOVE to make the result final. Docking forms a tree rooted at the main
// window (level 0); a window docked to one of level n has level n + 1, a free window -1.
// Hiding a docked window frees it and every window docked to it; showing it again leaves it free
// where it is, and a hidden window is never moved. A free window that stands within the snap
// distance of the group when the main window's move begins (shown there since) is docked then,
// so that it goes along however far the first step of the move goes.

#include "core/StickyWindowHandlers.h"
#include "core/StickyWindowInfo.h"
#include "win/WindowTypes.h"

#include <map>
#include <memory>

class TCustomForm;
class TComponent;
class TFreeWatcher;

class CStickyDialogManager
{
public:
    CStickyDialogManager();
    // Gives every registered window that still lives its earlier handlers back.
    ~CStickyDialogManager();
    CStickyDialogManager(const CStickyDialogManager&) = delete;
    CStickyDialogManager& operator=(const CStickyDialogManager&) = delete;

    // Takes over the three messages of a form: stores the manager's handlers into the fields that
    // Handlers points at, keeping what they held. A form registered again keeps the handlers
    // saved the first time and starts free (the main window at level 0, without dependants).
    // A registered form that is freed drops out of the manager by itself.
    void RegisterStickyWindow(TCustomForm* Form, const _tagStickyWindowHandlers* Handlers, bool IsMain);
    // Re-reads the windows' rectangles and docks up to three free windows that lie within the
    // snap distance of the group; the group's rectangle is then the union of the docked windows'.
    // Moves no window on the screen.
    void UpdateLayout();

    void OnWindowPosChanging(HWND Window, TMessage& Message);
    void OnSysCommand(HWND Window, TMessage& Message);
    void OnExitSizeMove(HWND Window, TMessage& Message);

    // What the manager knows of a registered window (null when it is not registered).
    const _tagStickyWindowInfo* WindowInfo(HWND Window) const;
    HWND DockParent(HWND Window) const;
    RECT GroupRect() const { return FGroupRect; }
    RECT WorkArea() const { return FWorkArea; }
    int DockedCount() const { return FDockedCount; }
    int FreeCount() const { return FFreeCount; }
    int SnapDistance() const { return FSnapDistance; }
    int Gap() const { return FGap; }

private:
    struct TSnapOffset
    {
        int dx = 0;
        int dy = 0;
        unsigned Contact = 0; // 1: touching on a vertical edge, 2: on a horizontal edge
    };

    _tagStickyWindowInfo* Find(HWND Window) const;
    _tagStickyWindowInfo* MainWindow() const;
    bool SizingLeft() const { return (FSizingEdges & 1) != 0; }
    bool SizingRight() const { return (FSizingEdges & 2) != 0; }
    bool SizingTop() const { return (FSizingEdges & 4) != 0; }
    bool SizingBottom() const { return (FSizingEdges & 8) != 0; }

    TSnapOffset SnapOffset(const RECT& R, const RECT& S) const;
    bool SnapToWorkArea(RECT& R) const;
    void RecomputeGroup();
    void Recount();
    void PlaceDockedRects();
    void MoveDockedWindows();
    void ReleaseDependants(HWND Window);
    bool AttachPass(const WINDOWPOS& Proposal);
    bool MoveSnap(_tagStickyWindowInfo& Window, RECT Proposal);
    bool SizeSnap(_tagStickyWindowInfo& Window, RECT Proposal);
    void ResizeDocked(_tagStickyWindowInfo& Window, const RECT& Proposal);
    void ForgetWindow(TComponent* Form);
    // The handler saved for a message, unless it is one of this manager's own.
    bool IsOwnHandler(const TStickyMessageHandler& Handler) const;

    int FSnapDistance = 15;
    int FGap = 2;
    std::map<HWND, std::unique_ptr<_tagStickyWindowInfo>> FWindows;
    _tagStickyWindowInfo* FMovingWindow = nullptr;
    _tagStickyWindowInfo* FSizingWindow = nullptr;
    std::map<HWND, HWND> FDockLinks; // child -> parent
    RECT FGroupRect{};
    RECT FWorkArea{};
    unsigned FSizingEdges = 0;
    int FDockedCount = 0;
    int FFreeCount = 0;
    std::unique_ptr<TFreeWatcher> FWatcher;
};
