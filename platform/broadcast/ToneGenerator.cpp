/*
 * Produces a sine tone in consecutive blocks; phase and sample count persist between Fill calls,
 * so blocks join without a click.
 */
#include "broadcast/ToneGenerator.h"

#include <cmath>
#include <numbers>

namespace broadcast
{
ToneGenerator::ToneGenerator(double frequencyHz, int sampleRate)
    : FStep(2 * std::numbers::pi * frequencyHz / sampleRate), FSampleRate(sampleRate)
{}

void ToneGenerator::Fill(int16_t* out, int frames, int channels)
{
    for (int i = 0; i < frames; ++i, ++FSample)
    {
        // Silent for the last tenth of every second.
        const bool pause = FSample % FSampleRate >= FSampleRate * 9 / 10;
        const auto value = pause ? int16_t{0} : static_cast<int16_t>(std::sin(FPhase) * 8000);
        // The phase also advances during the pause.
        FPhase += FStep;
        if (FPhase > 2 * std::numbers::pi)
            FPhase -= 2 * std::numbers::pi;
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = value;
    }
}
} // namespace broadcast
