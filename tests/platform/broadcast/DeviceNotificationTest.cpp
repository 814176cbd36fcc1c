/*
 * Registers a window that is never shown for the tuner device class, unplugs and plugs devices in
 * a DeviceSet, and compares the device messages the window gets with the expected ones. The window
 * procedure appends to g_notices, which the test reads once PumpMessages has run on the thread
 * that created the window. The window has to be registered before the first unplug, and the list
 * is cleared before each round.
 */
#include "win/DeviceNotification.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/DeviceSet.h"
#include "com/Guid.h"
#include "support/MessagePump.h"
#include "win/MessageQueue.h"
#include "win/WindowClass.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace broadcast;

namespace
{
using testing_support::PumpMessages;

// Event code (wParam) and device path, in order of arrival. No lock is needed: a window's
// procedure runs on the thread that created it, the same one that clears and reads this list.
std::vector<std::pair<WPARAM, std::string>> g_notices;

LRESULT NoticeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DEVICECHANGE)
    {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        // The type in the common header is checked before the cast, because dbcc_name exists only
        // in the device interface form. Some device changes carry no data, hence the null check.
        if (header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
            g_notices.emplace_back(wParam, reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE*>(lParam)->dbcc_name);
        return TRUE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

// Pulling a tuner out and plugging it back reaches a window registered for tuners as the system's
// device notices, on the window's own thread; a window registered for capture devices hears nothing.
TEST(DeviceNotices, PlugAndUnplugReachARegisteredWindow)
{
    DeviceSet set(BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Devices());
    const std::string tuner = set.PluggedDevices(DeviceKind::DigitalTuner).at(0).DevicePath;

    WNDCLASS wc{};
    wc.lpfnWndProc = NoticeProc;
    wc.lpszClassName = "DeviceNoticeTestWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window = CreateWindowEx(0, "DeviceNoticeTestWindow", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(window, nullptr);
    DEV_BROADCAST_DEVICEINTERFACE filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = com::MakeGuid(KSCATEGORY_BDA_NETWORK_TUNER_TEXT);
    HDEVNOTIFY notice = RegisterDeviceNotification(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    ASSERT_NE(notice, nullptr);

    g_notices.clear();
    // The changes come from a second thread, while the notices are taken on the window's thread.
    // The join before the pump means both calls are over when the list is compared.
    std::thread([&] {
        EXPECT_TRUE(set.Unplug(tuner));
        EXPECT_TRUE(set.Plug(tuner));
    }).join();
    PumpMessages();
    EXPECT_EQ(g_notices, (std::vector<std::pair<WPARAM, std::string>>{{DBT_DEVICEREMOVECOMPLETE, tuner},
                                                                      {DBT_DEVICEARRIVAL, tuner}}));

    // A camera is a capture device: the tuner window is not told.
    g_notices.clear();
    const std::string camera = set.PluggedDevices(DeviceKind::Camera).at(0).DevicePath;
    set.Unplug(camera);
    PumpMessages();
    EXPECT_TRUE(g_notices.empty());

    // The registration names the window as its recipient, so it ends while the window still
    // exists.
    UnregisterDeviceNotification(notice);
    DestroyWindow(window);
}
