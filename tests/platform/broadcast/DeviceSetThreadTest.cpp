// The device set used from several threads at once: two threads plug and unplug devices while a
// third keeps adding and removing listeners. No notice is lost, none reaches a listener after its
// removal returned (the listener is destroyed right then: AddressSanitizer sees any late call),
// and the devices end up plugged.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "broadcast/BroadcastDescription.h"
#include "broadcast/DeviceSet.h"

using namespace broadcast;

namespace
{
// Counts the notices per device path.
class CountingListener : public DeviceListener
{
public:
    void OnDeviceArrival(const DeviceInfo& device) override { Note(device, true); }
    void OnDeviceRemoval(const DeviceInfo& device) override { Note(device, false); }

    std::map<std::string, std::pair<int, int>> Counts() const
    {
        std::lock_guard guard(FLock);
        return FCounts;
    }

private:
    void Note(const DeviceInfo& device, bool arrival)
    {
        std::lock_guard guard(FLock);
        auto& [arrivals, removals] = FCounts[device.DevicePath];
        ++(arrival ? arrivals : removals);
    }
    mutable std::mutex FLock;
    std::map<std::string, std::pair<int, int>> FCounts;
};

// A listener that must not be called once removed: it notes the call and then lives on only while
// its owner holds it.
class ShortLivedListener : public DeviceListener
{
public:
    explicit ShortLivedListener(std::atomic<int>& lateCalls) : FLateCalls(lateCalls) {}
    void OnDeviceArrival(const DeviceInfo&) override { Check(); }
    void OnDeviceRemoval(const DeviceInfo&) override { Check(); }
    std::atomic<bool> Removed{false};

private:
    void Check()
    {
        if (Removed)
            ++FLateCalls;
    }
    std::atomic<int>& FLateCalls;
};
} // namespace

TEST(DeviceSetThreadTest, PlugUnplugFromTwoThreadsWhileListenersComeAndGo)
{
    DeviceSet set(BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Devices());
    const std::string tuner = set.PluggedDevices(DeviceKind::DigitalTuner).at(0).DevicePath;
    const std::string camera = set.PluggedDevices(DeviceKind::Camera).at(0).DevicePath;
    constexpr int Rounds = 200;

    CountingListener counter;
    set.AddListener(&counter);
    std::atomic<int> lateCalls{0};
    std::atomic<bool> plugging{true};
    auto toggle = [&set](const std::string& path) {
        for (int i = 0; i < Rounds; ++i)
        {
            EXPECT_TRUE(set.Unplug(path));
            EXPECT_TRUE(set.Plug(path));
        }
    };
    std::thread first(toggle, tuner);
    std::thread second(toggle, camera);
    std::thread listeners([&] {
        int added = 0;
        while (plugging || added < 10)
        {
            auto listener = std::make_unique<ShortLivedListener>(lateCalls);
            set.AddListener(listener.get());
            std::this_thread::yield();
            set.RemoveListener(listener.get());
            listener->Removed = true;
            std::this_thread::yield();
            ++added;
        } // destroyed here: a notice still under way would touch freed memory
    });
    first.join();
    second.join();
    plugging = false;
    listeners.join();
    set.RemoveListener(&counter);

    EXPECT_EQ(lateCalls.load(), 0);
    const auto counts = counter.Counts();
    EXPECT_EQ(counts.size(), 2u);
    for (const std::string& path : {tuner, camera})
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(counts.count(path));
        EXPECT_EQ(counts.at(path), std::make_pair(Rounds, Rounds));
        EXPECT_TRUE(set.IsPlugged(path));
    }
    // Nothing is told after the last listener went.
    EXPECT_TRUE(set.Unplug(tuner));
    EXPECT_EQ(counter.Counts().at(tuner), std::make_pair(Rounds, Rounds));
}
