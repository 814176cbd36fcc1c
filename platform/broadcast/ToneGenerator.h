#pragma once
// A sine tone, interleaved 16-bit stereo, with a short pause every second so that the running
// time can be heard.
#include <cstdint>

namespace broadcast
{
class ToneGenerator
{
public:
    ToneGenerator(double frequencyHz, int sampleRate);
    void Fill(int16_t* interleaved, int frames, int channels);

private:
    double FStep;
    double FPhase = 0;
    int FSampleRate;
    int64_t FSample = 0;
};
} // namespace broadcast
