// The control side of in-place activation: a windowed control made active in a site's window,
// moved, hidden, deactivated and closed, its messages reaching its message map.

#include "com/ComControl.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "win/WindowClass.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace com_control_test
{
// A control that writes down the messages its map sees; WM_USER makes the map throw.
class RecordingControl : public ComObjectRoot, public com::ComControl
{
public:
    using Interfaces = InterfaceList<IOleObject, IOleInPlaceObject, InterfaceVia<IOleWindow, IOleInPlaceObject>>;

    // The activation test expects GetMiscStatus to give back exactly these two flags.
    RecordingControl() : ComControl(OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT) {}

    // Messages in order of arrival, from WM_CREATE on, whether the map answers them or not. Tests
    // clear it to look at one step alone.
    std::vector<UINT> Seen;

protected:
    // Returning true makes result the answer to the sender; returning false leaves the message to
    // the default processing.
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result) override
    {
        // Noted before anything can throw or return, so that a failing message is on record too.
        Seen.push_back(message);
        if (message == WM_USER)
            throw std::runtime_error("map failure");
        if (message == WM_USER + 1)
        {
            // Differs from the 0 that default processing gives for a user message, so a sender can
            // tell who answered.
            result = 42;
            return true;
        }
        return false;
    }
};

// A site over a plain window, with a switch to refuse activation and a log of what it heard.
class LoggingSite : public ComObjectRoot, public IOleClientSite, public IOleInPlaceSite
{
public:
    using Interfaces = InterfaceList<IOleClientSite, IOleInPlaceSite, InterfaceVia<IOleWindow, IOleInPlaceSite>>;

    // Not owned by the site: the fixture creates and destroys it. Null plays a site that has no
    // window to offer.
    HWND Window = nullptr;
    // Left, top, right and bottom, which makes a child of 100 by 50 at (10, 20).
    RECT Pos{10, 20, 110, 70};
    bool Refuse = false;
    // Collects activation, visibility and deactivation in one list, so that a test can check their
    // order as well as their number.
    std::vector<std::string> Heard;

    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override
    {
        Heard.push_back(show ? "shown" : "hidden");
        return S_OK;
    }
    // Succeeds even when Window is null, so a control has to look at the handle and not just at
    // the result.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override
    {
        *phwnd = Window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // S_FALSE is a success code: a control that tests only with FAILED would take the refusal for
    // consent.
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return Refuse ? S_FALSE : S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override
    {
        Heard.push_back("activated");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(RECT* pos, RECT* clip) override
    {
        *pos = Pos;
        *clip = Pos;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override
    {
        Heard.push_back("deactivated");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(const RECT*) override { return S_OK; }
};

// The child's rectangle in its parent's client coordinates, the ones the site's rectangle uses.
// Only the top left corner is converted; the size is carried over from the screen rectangle, so a
// child of 100 by 50 at (10, 20) gives {10, 20, 110, 70}.
RECT ChildRect(HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    POINT p{r.left, r.top};
    ScreenToClient(GetParent(child), &p);
    return RECT{p.x, p.y, p.x + (r.right - r.left), p.y + (r.bottom - r.top)};
}

bool Contains(const std::vector<UINT>& seen, UINT message)
{
    for (UINT m : seen)
        if (m == message)
            return true;
    return false;
}

// Gives each test a host window, a site over it and an inactive control. The two are not connected
// yet: a test calls SetClientSite itself, and sets it back to null before it ends.
class ComControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "ComControlTestHost";
        // The result is not checked, because the class may still be registered from an earlier
        // test; nothing here unregisters it. A class that is really absent shows in the null
        // window below.
        RegisterClass(&wc);
        FHost = CreateWindowEx(0, "ComControlTestHost", "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(FHost, nullptr);
        ASSERT_EQ(ComObject<LoggingSite>::CreateInstance(&FSiteObject), S_OK);
        // The smart pointer keeps the site alive; the plain pointer beside it only reaches the
        // fields that the interface does not show.
        FSite = static_cast<IOleClientSite*>(FSiteObject);
        FSiteObject->Window = FHost;
        ASSERT_EQ(ComObject<RecordingControl>::CreateInstance(&FControlObject), S_OK);
        FControl = static_cast<IOleObject*>(FControlObject);
    }
    void TearDown() override
    {
        // The control goes first, while its site and the parent of its window still exist.
        FControl = nullptr;
        FSite = nullptr;
        // TearDown also runs after a SetUp that stopped early, when there may be no window to
        // destroy.
        if (IsWindow(FHost))
            DestroyWindow(FHost);
    }

    // Reads the handle from the object itself, so it must not be called once FControl has let go
    // of the control.
    HWND ControlWindow() const { return FControlObject->WindowHandle(); }

    HWND FHost = nullptr;
    ComObject<LoggingSite>* FSiteObject = nullptr;
    ComPtr<IOleClientSite> FSite;
    ComObject<RecordingControl>* FControlObject = nullptr;
    ComPtr<IOleObject> FControl;
};

TEST_F(ComControlTest, ActivationMakesAChildOfTheSiteWindowAtTheSiteRectangle)
{
    DWORD status = 0;
    ASSERT_EQ(FControl->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT);
    ASSERT_EQ(FControl->SetClientSite(FSite), S_OK);

    // With no parent window and no rectangle passed, the control has to ask the site for both.
    ASSERT_EQ(FControl->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    const HWND window = ControlWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), FHost);
    EXPECT_TRUE(IsWindowVisible(window));
    const RECT r = ChildRect(window);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 70);
    EXPECT_TRUE(Contains(FControlObject->Seen, WM_CREATE));
    HWND reported = nullptr;
    ComPtr<IOleInPlaceObject> inPlace;
    // This second reference outlives the window, which lets the test question the closed control
    // further down.
    ASSERT_EQ(FControl->QueryInterface(IID_PPV_ARGS(&inPlace)), S_OK);
    EXPECT_EQ(inPlace->GetWindow(&reported), S_OK);
    EXPECT_EQ(reported, window);

    // A second activation keeps the window; the message map answers for the window.
    ASSERT_EQ(FControl->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(ControlWindow(), window);
    EXPECT_EQ(SendMessage(window, WM_USER + 1, 0, 0), 42);
    // A map that throws gets the default processing, and the window lives on.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window));

    const RECT moved{5, 6, 205, 106};
    // From (5, 6) to (205, 106), so the size changes to 200 by 100 along with the position.
    ASSERT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
    const RECT m = ChildRect(window);
    EXPECT_EQ(m.left, 5);
    EXPECT_EQ(m.right - m.left, 200);
    EXPECT_EQ(m.bottom - m.top, 100);

    ASSERT_EQ(FControl->DoVerb(OLEIVERB_HIDE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    // Hiding keeps the window itself, so the next OLEIVERB_SHOW only has to make it visible again.
    EXPECT_FALSE(IsWindowVisible(window));
    ASSERT_EQ(FControl->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    EXPECT_TRUE(IsWindowVisible(window));

    // Close destroys the window, tells the site and keeps the client site.
    FControlObject->Seen.clear();
    ASSERT_EQ(FControl->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ControlWindow(), nullptr);
    // The log was emptied just before Close, so this message can only come from closing.
    EXPECT_TRUE(Contains(FControlObject->Seen, WM_DESTROY));
    EXPECT_EQ(inPlace->GetWindow(&reported), E_FAIL);
    EXPECT_EQ(inPlace->SetObjectRects(&moved, &moved), OLE_E_NOT_INPLACEACTIVE);
    // The first DoVerb gives "activated" and "shown". The repeated OLEIVERB_SHOW reports "shown"
    // again although the window was visible, but not a second activation. Hiding and showing add
    // one entry each, and Close adds "deactivated" without a "hidden" before it.
    EXPECT_EQ(FSiteObject->Heard,
              (std::vector<std::string>{"activated", "shown", "shown", "hidden", "shown", "deactivated"}));
    ComPtr<IOleClientSite> kept;
    ASSERT_EQ(FControl->GetClientSite(&kept), S_OK);
    EXPECT_EQ(kept.Get(), FSite.Get());
    ASSERT_EQ(FControl->SetClientSite(nullptr), S_OK);
}

TEST_F(ComControlTest, RefusedOrWindowlessActivationMakesNoWindow)
{
    // Without a site there is nowhere to go.
    EXPECT_EQ(FControl->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), E_UNEXPECTED);
    FControl->SetClientSite(FSite);
    FSiteObject->Refuse = true;
    // Here the site answers CanInPlaceActivate with S_FALSE.
    EXPECT_EQ(FControl->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(ControlWindow(), nullptr);
    FSiteObject->Refuse = false;
    FSiteObject->Window = nullptr;
    // Now the site agrees but its GetWindow hands out null, which has to end the same way.
    EXPECT_EQ(FControl->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(ControlWindow(), nullptr);
    // A site that hears "activated" would expect a matching "deactivated", so failed attempts must
    // leave the log empty.
    EXPECT_TRUE(FSiteObject->Heard.empty());
    // This verb is refused for its own sake: a usable parent is passed along.
    EXPECT_EQ(FControl->DoVerb(OLEIVERB_OPEN, nullptr, nullptr, 0, FHost, nullptr), E_NOTIMPL);
    FControl->SetClientSite(nullptr);
}

TEST_F(ComControlTest, AWindowGoneWithItsParentIsMadeAgainAtTheNextActivation)
{
    FControl->SetClientSite(FSite);
    // The arguments of DoVerb replace the site's window and rectangle.
    const RECT pos{0, 0, 50, 40};
    ASSERT_EQ(FControl->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, FHost, &pos), S_OK);
    // The passed rectangle starts at 0 and ends at 50, while the site's own would have given 110.
    EXPECT_EQ(ChildRect(ControlWindow()).right, 50);
    DestroyWindow(FHost);
    // Destroying the host destroys its children too. The control must drop its handle then,
    // without a Close, or the next activation would take the dead window for a live one.
    EXPECT_EQ(ControlWindow(), nullptr);

    FHost = CreateWindowEx(0, "ComControlTestHost", "host 2", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                           nullptr);
    // The next DoVerb passes no parent, so the new host has to be reachable through the site.
    FSiteObject->Window = FHost;
    ASSERT_EQ(FControl->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    ASSERT_NE(ControlWindow(), nullptr);
    EXPECT_EQ(GetParent(ControlWindow()), FHost);
    FControl->Close(OLECLOSE_NOSAVE);
    FControl->SetClientSite(nullptr);
}

TEST_F(ComControlTest, AReleasedControlTakesItsWindowWithIt)
{
    FControl->SetClientSite(FSite);
    ASSERT_EQ(FControl->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    // Copied now, because the object that ControlWindow reads is gone after the release below.
    const HWND window = ControlWindow();
    FControl->SetClientSite(nullptr);
    // The last reference: destroying the control has to destroy the window, whose messages would
    // otherwise go to freed memory.
    FControl = nullptr;
    EXPECT_FALSE(IsWindow(window));
    // Messages to the host's children after that do not reach the freed object.
    SendMessage(FHost, WM_USER + 1, 0, 0);
}
} // namespace com_control_test
