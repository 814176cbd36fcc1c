// The host of an ActiveX control: a form makes a control by class id, the control's window lives
// inside the host's and follows it, siblings cover it, and its events reach handlers by DISPID.

#include "ControlTestSupport.h"
#include "com/Apartment.h"
#include "com/ComControl.h"
#include "com/ConnectionPoint.h"
#include "com/ConnectionPointContainerImpl.h"
#include "com/ObjectMap.h"
#include "gdi/Brush.h"
#include "gdi/GdiObject.h"
#include "gdi/Shapes.h"
#include "vcl/EOleError.h"
#include "vcl/TOleControl.h"
#include "vcl/TPanel.h"
#include "win/Painting.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ole_control_test
{
// The control's default interface: the colour it paints with.
struct IPaintedControl : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetColor(COLORREF color) = 0;
    // Fires Pressed(x, 0) on the calling thread.
    virtual HRESULT STDMETHODCALLTYPE FirePressed(LONG x) = 0;
};
QEL_DECLARE_IID(IPaintedControl, "{7C1D0E52-3A6B-4F2E-9D41-8B5A2C6E1F01}");
struct _IPaintedControlEvents : public IDispatch
{};
QEL_DECLARE_IID(_IPaintedControlEvents, "{7C1D0E52-3A6B-4F2E-9D41-8B5A2C6E1F02}");
inline constexpr CLSID CLSID_PaintedControl = com::MakeGuid("{7C1D0E52-3A6B-4F2E-9D41-8B5A2C6E1F03}");
constexpr DISPID DISPID_Pressed = 7;

std::atomic<int> LiveControls{0};

// Paints its window in one colour; a left button press fires Pressed(x, y).
class PaintedControl : public ComObjectRoot,
                       public com::ComControl,
                       public IPaintedControl,
                       public ConnectionPointContainerImpl
{
public:
    using Interfaces = InterfaceList<IPaintedControl, IOleObject, IOleInPlaceObject,
                                     InterfaceVia<IOleWindow, IOleInPlaceObject>, IConnectionPointContainer>;

    PaintedControl() : ComControl(OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE)
    {
        AddConnectionPoint(FEvents);
        ++LiveControls;
    }
    ~PaintedControl() override { --LiveControls; }

    HRESULT STDMETHODCALLTYPE SetColor(COLORREF color) override
    {
        FColor = color;
        if (WindowHandle())
            InvalidateRect(WindowHandle(), nullptr, FALSE);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE FirePressed(LONG x) override
    {
        VARIANT args[2];
        VariantInit(&args[0]);
        args[0].vt = VT_I4;
        args[0].lVal = x;
        VariantInit(&args[1]);
        args[1].vt = VT_I4;
        args[1].lVal = 0;
        FEvents.InvokeSinks(DISPID_Pressed, args, 2);
        return S_OK;
    }

    std::size_t SinkCount() const { return FEvents.GetSinks().size(); }

protected:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) override
    {
        switch (message)
        {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT:
        {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc)
            {
                RECT client;
                GetClientRect(hwnd, &client);
                HBRUSH brush = CreateSolidBrush(FColor);
                FillRect(dc, &client, brush);
                DeleteObject(brush);
            }
            EndPaint(hwnd, &ps);
            result = 0;
            return true;
        }
        case WM_LBUTTONDOWN:
        {
            VARIANT args[2];
            VariantInit(&args[0]);
            args[0].vt = VT_I4;
            args[0].lVal = GET_X_LPARAM(lParam);
            VariantInit(&args[1]);
            args[1].vt = VT_I4;
            args[1].lVal = GET_Y_LPARAM(lParam);
            FEvents.InvokeSinks(DISPID_Pressed, args, 2);
            return false;
        }
        default:
            return false;
        }
    }

private:
    ConnectionPoint FEvents{this, IID__IPaintedControlEvents};
    COLORREF FColor = RGB(255, 0, 0);
};
QEL_OBJECT_ENTRY_AUTO(CLSID_PaintedControl, PaintedControl);

// The wrapper a form places: the default interface and the Pressed event as a handler.
class TPaintedControl : public TOleControl
{
public:
    explicit TPaintedControl(TComponent* AOwner) : TOleControl(AOwner, CLSID_PaintedControl, IID__IPaintedControlEvents)
    {
        QueryControlInterface(IID_IPaintedControl, reinterpret_cast<void**>(&FIntf));
    }
    ~TPaintedControl() override { DetachEvents(); }
    IPaintedControl* DefaultInterface() const { return FIntf.Get(); }

    std::vector<std::pair<int, int>> Presses;
    // Called instead of keeping the press, on the thread that fired it, when set.
    std::function<void(int x)> OnPressed;

    void InvokeEvent(DISPID DispID, DISPPARAMS& Params) override
    {
        if (DispID != DISPID_Pressed || Params.cArgs != 2)
            return;
        if (OnPressed)
            OnPressed(Params.rgvarg[1].lVal);
        else
            Presses.emplace_back(Params.rgvarg[1].lVal, Params.rgvarg[0].lVal);
    }

    HWND ControlWindow() const
    {
        HWND window = nullptr;
        if (OleInPlaceObject())
            OleInPlaceObject()->GetWindow(&window);
        return window;
    }

private:
    ComPtr<IPaintedControl> FIntf;
};

class TMissingControl : public TOleControl
{
public:
    explicit TMissingControl(TComponent* AOwner)
        : TOleControl(AOwner, com::MakeGuid("{7C1D0E52-3A6B-4F2E-9D41-8B5A2C6E1F0F}"), IID_NULL)
    {}
};

// The thread's apartment for one test.
class OleTestApartment
{
public:
    OleTestApartment() { CoInitialize(nullptr); }
    ~OleTestApartment() { CoUninitialize(); }
    OleTestApartment(const OleTestApartment&) = delete;
    OleTestApartment& operator=(const OleTestApartment&) = delete;
};

SIZE ClientSize(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

TEST(OleControlHost, TheControlLivesInTheHostsWindowAndFollowsIt)
{
    OleTestApartment apartment;
    control_tests::FormFixture fixture(400, 300);
    TForm* form = fixture.Form();
    auto* host = new TPaintedControl(form);
    host->SetParent(form);
    host->SetBounds(20, 20, 200, 150);
    auto* cover = new TPanel(form);
    cover->SetParent(form);
    cover->SetBounds(150, 20, 100, 50);
    cover->SetColor(clLime);
    auto* other = new TPanel(form);
    other->SetParent(form);
    other->SetBounds(0, 200, 400, 100);
    other->SetColor(clBlue);
    fixture.Show();

    const HWND window = host->ControlWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), host->Handle());
    EXPECT_EQ(ClientSize(window).cx, 200);
    EXPECT_EQ(ClientSize(window).cy, 150);
    EXPECT_EQ(fixture.Pixel(form, host, 10, 10), clRed);
    // The sibling above the host covers the control's picture.
    EXPECT_EQ(fixture.Pixel(form, host, 140, 10), clLime);
    // The default interface reaches the control.
    ASSERT_NE(host->DefaultInterface(), nullptr);
    host->DefaultInterface()->SetColor(RGB(0, 0, 255));
    fixture.Pump();
    EXPECT_EQ(fixture.Pixel(form, host, 10, 10), clBlue);
    EXPECT_EQ(fixture.Pixel(form, host, 140, 10), clLime);
    host->DefaultInterface()->SetColor(RGB(255, 0, 0));

    host->SetBounds(20, 20, 120, 90);
    fixture.Pump();
    EXPECT_EQ(ClientSize(window).cx, 120);
    EXPECT_EQ(ClientSize(window).cy, 90);

    host->SetVisible(false);
    fixture.Pump();
    EXPECT_FALSE(IsWindowVisible(window));
    host->SetVisible(true);
    fixture.Pump();
    EXPECT_TRUE(IsWindowVisible(window));

    // A new parent gives the host a new window, and the control its window inside it.
    host->SetParent(other);
    host->SetBounds(10, 10, 120, 80);
    fixture.Pump();
    const HWND moved = host->ControlWindow();
    EXPECT_FALSE(IsWindow(window));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GetParent(moved), host->Handle());
    EXPECT_TRUE(IsChild(other->Handle(), moved));
    EXPECT_EQ(ClientSize(moved).cx, 120);
    EXPECT_EQ(fixture.Pixel(form, host, 5, 5), clRed);

    // A click on the control's window arrives as its event with client coordinates.
    control_tests::FormFixture::Click(host, 30, 25);
    ASSERT_EQ(host->Presses.size(), 1u);
    EXPECT_EQ(host->Presses[0], (std::pair<int, int>{30, 25}));
}

TEST(OleControlHost, FreeingTheHostDeactivatesDisconnectsAndReleasesTheControl)
{
    OleTestApartment apartment;
    control_tests::FormFixture fixture;
    auto* host = new TPaintedControl(fixture.Form());
    host->SetParent(fixture.Form());
    fixture.Show();
    const HWND window = host->ControlWindow();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(LiveControls.load(), 1);
    EXPECT_EQ(host->MiscStatus(), OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE);

    // A new window for the host makes a new window for the control.
    host->RecreateWnd();
    const HWND again = host->ControlWindow();
    EXPECT_FALSE(IsWindow(window));
    ASSERT_TRUE(IsWindow(again));
    EXPECT_EQ(GetParent(again), host->Handle());

    delete host;
    EXPECT_FALSE(IsWindow(again));
    EXPECT_EQ(LiveControls.load(), 0);
}

// A handler that waits for another thread, which fires an event meanwhile (a tuner event whose
// handler waits for the control's worker): that event is delivered while the first one's handler
// runs. A host that goes while another thread's handler runs waits for that handler to end.
TEST(OleControlHost, EventsOfTwoThreadsAreDeliveredSideBySideAndTheHostWaitsForThem)
{
    OleTestApartment apartment;
    control_tests::FormFixture fixture;
    auto* host = new TPaintedControl(fixture.Form());
    host->SetParent(fixture.Form());
    fixture.Show();
    IPaintedControl* control = host->DefaultInterface();
    ASSERT_NE(control, nullptr);

    std::atomic<bool> OtherDelivered{false};
    std::atomic<bool> HandlerStarted{false};
    std::atomic<bool> HandlerEnded{false};
    bool WaitedInVain = false;
    std::thread Other;
    host->OnPressed = [&](int x) {
        if (x == 1)
        {
            Other = std::thread([&] { control->FirePressed(2); });
            const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!OtherDelivered && std::chrono::steady_clock::now() < Limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            WaitedInVain = !OtherDelivered;
        }
        else if (x == 2)
            OtherDelivered = true;
        else if (x == 3)
        {
            HandlerStarted = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            HandlerEnded = true;
        }
    };
    control->FirePressed(1);
    Other.join();
    EXPECT_FALSE(WaitedInVain) << "the other thread's event waited for the first handler";

    std::thread Late([&] { control->FirePressed(3); });
    while (!HandlerStarted)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    delete host;
    EXPECT_TRUE(HandlerEnded) << "the host went while a handler of another thread ran";
    Late.join();
}

TEST(OleControlHost, AClassThatCannotBeMadeRaisesOleError)
{
    OleTestApartment apartment;
    control_tests::FormFixture fixture;
    try
    {
        TMissingControl missing(fixture.Form());
        FAIL() << "no error raised";
    }
    catch (const EOleError& e)
    {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
    }
}
} // namespace ole_control_test
