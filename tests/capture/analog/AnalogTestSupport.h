#pragma once
// What the analog server's tests share: the simulated cards by name, a test with a COM apartment,
// the test clock and its own root, an engine whose log is on and whose devices are detected, the
// device-change message the tuner control passes on, and reading the capture log as it grows.

#include "analog/CATVTunerDevice.h"
#include "support/ScopedTestRoot.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace analog_test
{
// The cards of the description (friendly names) and the names the catalogue lists them under.
struct Card
{
    std::string FriendlyName;
    std::string DisplayName;
};
extern const Card PsCard;   // MPEG2_PS, an encoder behind its capture filter; Germany
extern const Card TsCard;   // MPEG2_TS; Germany
extern const Card RawCard;  // NOSTREAM_AUDIO_NORMAL: YUY2 and PCM; United Kingdom
extern const Card UyvyCard; // NOSTREAM_AUDIO_NONE: UYVY, sound from its audio device; United States
extern const Card Camera;

// The device path of a device of the description.
std::string DevicePath(const std::string& friendlyName);

// Waits in real time until the condition holds; false after the time-out and the time the machine
// withheld from this process meanwhile (testing_support::WithheldDeadline).
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(60));

std::string ReadFile(const std::string& path);

// Expects the texts to appear in the log in this order.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts);

// A WM_DEVICECHANGE lParam: a device-interface broadcast of that class and path.
std::vector<BYTE> DeviceInterfaceMessage(const GUID& interfaceClass, const std::string& path);

// A COM apartment, the test clock and a fresh root; faults and unplugged cards are put back after.
class AnalogTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An engine with its log at <root>/engine_ATV.log and the devices detected.
    CATVTunerDevice& DetectedEngine();
    // The capture log written since the last call (all of it the first time).
    std::string NewLog();
    std::string WholeLog();
    // The list position of a card in the engine's catalogue (-1 when not listed).
    int Position(const Card& card);
    void Unplug(const Card& card);
    void Plug(const Card& card);

    WinKernel::FakeClock FClock;
    testing_support::ScopedTestRoot FRoot;
    std::unique_ptr<CATVTunerDevice> FEngine;
    std::string FLogPath;
    std::size_t FLogRead = 0;
    std::vector<std::string> FUnplugged;
};
} // namespace analog_test
