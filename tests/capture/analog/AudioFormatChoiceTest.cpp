// The sound format an analog graph tells its buffers about, chosen against the values a new
// format object reports (0 Hz, 0 channels).
#include <gtest/gtest.h>

#include "analog/AudioFormatChoice.h"
#include "com/Apartment.h"
#include "dshow/graph/MediaGuids.h"

namespace
{
struct Format
{
    DWORD Rate;
    WORD Channels;
};

// Builds a 16-bit PCM media type, which the caller frees with DeleteMediaType. The derived fields
// must agree with each other: 44100 Hz stereo gives a block of 2 * 2 = 4 bytes and 176400 bytes
// per second.
AM_MEDIA_TYPE* Sound(const Format& f)
{
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = f.Channels;
    wfx.nSamplesPerSec = f.Rate;
    wfx.wBitsPerSample = 16;
    wfx.nBlockAlign = static_cast<WORD>(f.Channels * 2);
    wfx.nAvgBytesPerSec = f.Rate * wfx.nBlockAlign;
    AM_MEDIA_TYPE* mt = CreateMediaType(nullptr);
    mt->majortype = MEDIATYPE_Audio;
    mt->subtype = MEDIASUBTYPE_PCM;
    mt->formattype = FORMAT_WaveFormatEx;
    dshow::SetFormatBlock(*mt, &wfx, sizeof wfx);
    return mt;
}
} // namespace

TEST(AudioFormatChoice, TheHighestRateUpTo48kHzThenTheMostChannelsUpToTwo)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    struct Case
    {
        std::vector<Format> Formats;
        std::size_t Chosen;
    };
    // Chosen is a position in Formats. In the fourth case 48000 Hz mono beats 32000 Hz stereo,
    // then loses to 48000 Hz stereo: rate counts before channels. An empty list also expects 0,
    // which is no valid position there.
    const Case cases[] = {
        {{{22050, 1}, {44100, 2}, {48000, 2}}, 1}, // the walk stops at 44100 Hz stereo
        {{{44100, 1}, {44100, 2}}, 1},
        {{{48000, 2}, {96000, 2}}, 0}, // never more than 48000 Hz
        {{{32000, 2}, {48000, 1}, {48000, 2}}, 2},
        {{{8000, 1}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Formats.size());
        std::vector<AM_MEDIA_TYPE*> formats;
        for (const Format& f : c.Formats)
            formats.push_back(Sound(f));
        // A new object for each case, so no case starts from the format an earlier one chose.
        MTConverter description;
        EXPECT_EQ(analog::ChooseAudioFormat(formats, description), c.Chosen);
        // With no formats, c.Formats[0] would read past the end.
        if (!formats.empty())
        {
            EXPECT_EQ(description.SampleRate(), static_cast<LONG>(c.Formats[c.Chosen].Rate));
            EXPECT_EQ(description.Channels(), c.Formats[c.Chosen].Channels);
        }
        for (AM_MEDIA_TYPE* mt : formats)
            DeleteMediaType(mt);
    }
    CoUninitialize();
}
