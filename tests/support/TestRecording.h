#pragma once
// A real recording for the playback and files-window tests: an MPEG file of one solid colour,
// written by the media library's encoder.

#include "media/core/MediaObjects.h"
#include "media/core/QELDurnak3.h"
#include "media/videofile/UncompressedEncoder.h"

#include <cstring>
#include <string>

namespace testing_support
{
// A picture in YUY2 colours (Y, U, V), Seconds long at 25 pictures per second, without sound.
inline bool WriteColourRecording(const std::string& Path, int Width, int Height, double Seconds, unsigned char Y,
                                 unsigned char U, unsigned char V)
{
    media::EncoderSettings Settings;
    Settings.WithAudio = false;
    media::UncompressedEncoder Encoder(Path, Settings);
    if (!Encoder.Start())
        return false;
    const int Frames = static_cast<int>(Seconds * 25);
    for (int i = 0; i < Frames; ++i)
    {
        auto Frame = media::NewVideoFrame(Width, Height, QEL_CS_YUY2, 4, 3);
        BYTE* Buffer = nullptr;
        Frame->get_Buffer(&Buffer);
        for (int p = 0; p < Width * Height / 2; ++p)
        {
            Buffer[p * 4 + 0] = Y;
            Buffer[p * 4 + 1] = U;
            Buffer[p * 4 + 2] = Y;
            Buffer[p * 4 + 3] = V;
        }
        Frame->set_TimeStamp(i * 40.0);
        if (!Encoder.Write(Frame.Get()))
            return false;
    }
    Encoder.Close();
    return true;
}
} // namespace testing_support
