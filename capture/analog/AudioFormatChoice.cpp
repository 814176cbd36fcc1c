/*
 * Describes each offered sound format through one converter, reads it back through a single probe
 * object and keeps the index of the best so far.
 */
#include "analog/AudioFormatChoice.h"

#include "com/ClassObjects.h"
#include "com/ComPtr.h"
#include "media/core/QELDurnak3.h"

namespace analog
{
std::size_t ChooseAudioFormat(const std::vector<AM_MEDIA_TYPE*>& formats, MTConverter& description)
{
    if (formats.empty())
        return 0;
    std::size_t candidate = 0;
    description.SetMediaTypeAudio(formats[0]);
    ComPtr<IQELAudioFormat> probe;
    if (FAILED(CoCreateInstance(CLSID_CQELAudioFormat, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&probe))) || !probe)
        return candidate; // the first format, without a way to compare
    LONG bestRate = 0, bestChannels = 0;
    probe->get_SampleRate(&bestRate);
    probe->get_Channels(&bestChannels);
    for (std::size_t i = 1; i < formats.size(); ++i)
    {
        description.SetMediaTypeAudio(formats[i]);
        if (description.FillAudioFormat(probe))
        {
            LONG rate = 0, channels = 0;
            probe->get_SampleRate(&rate);
            probe->get_Channels(&channels);
            // From 44100 Hz mono, 48000 Hz mono wins on rate, 48000 Hz stereo then wins on
            // channels, and 96000 Hz is refused.
            if ((bestRate < rate && rate <= 48000) || (rate == bestRate && bestChannels < channels && channels <= 2))
            {
                candidate = i;
                bestRate = rate;
                bestChannels = channels;
            }
        }
        if (bestRate == 44100 && bestChannels == 2)
            break;
    }
    // The walk leaves the converter on the last format tried, so it is set back to the chosen one.
    description.SetMediaTypeAudio(formats[candidate]);
    return candidate;
}
} // namespace analog
