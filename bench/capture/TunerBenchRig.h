#pragma once
// The tuner control as the program hosts it, for the capture benchmarks: a headless form with a
// TCHestan4 over the capture servers registered in the build's installation root, requests
// polled every 20 ms as the program polls `operation`, and the player's picture read back.

#include "analog/IVantorATV.h"
#include "tuner/host/TCHestan4.h"

#include <chrono>
#include <memory>
#include <string>

struct IKessarCore;
class TForm;

namespace capture_bench
{
// The analog cards used, with a station each.
struct AnalogCard
{
    const char* Listed; // deviceName
    ULONG Country;
    LONG Channel;
};
extern const AnalogCard ProgramStreamCard; // MPEG-2 program stream from its encoder
extern const AnalogCard RawCard;           // YUY2 pictures and PCM sound

class TunerBenchRig
{
public:
    TunerBenchRig();
    ~TunerBenchRig();
    TunerBenchRig(const TunerBenchRig&) = delete;
    TunerBenchRig& operator=(const TunerBenchRig&) = delete;

    IHestan4* Control() const;
    IVantorATV* Tuning() const { return FTuning.Get(); }

    // A request, then `operation` polled every 20 ms with messages handled meanwhile.
    void Request(HRESULT (*request)(IHestan4*));
    // Handles messages for ms of real time.
    static void PumpFor(int ms);
    // DetectTuners (analog), then the card started and tuned; false when it is not listed.
    bool StartCard(const AnalogCard& card);
    // DetectTuners (every kind), then the digital tuner of that name started, tuned to the network
    // at that position of the installation's DVB-T file and the service chosen; false when a step
    // fails.
    bool StartDigital(const char* listed, LONG network, LONG service);
    // Another network of the file put in force (ApplyTunerSettings: the tuner retunes).
    bool TuneNetwork(LONG network);
    // Another service of the tuned multiplex chosen for preview and capture.
    bool ChooseService(LONG service);
    // True once the player's picture shows the test card of that tint (an analog channel's
    // number, a digital service's position in its multiplex), within the timeout.
    bool WaitForChannel(LONG tint, std::chrono::milliseconds timeout);

private:
    bool Shows(LONG tint);

    std::unique_ptr<TForm> FForm;
    TCHestan4* FHost = nullptr;
    ComPtr<IVantorATV> FTuning;
    ComPtr<IKessarCore> FPlayer;
};
} // namespace capture_bench
