// The screen window's sound: volume and mute of the live preview through the tuner wrapper.

#include "windows/TfrmScreen.h"

#include "devices/CHestanWrapper.h"

void TfrmScreen::SetVolume(int Volume)
{
    if (FHestanWrapper)
        FHestanWrapper->SetVolume(Volume);
}

int TfrmScreen::GetVolume()
{
    return FHestanWrapper ? FHestanWrapper->GetVolume() : 0;
}

void TfrmScreen::SetMute(bool Mute)
{
    if (FHestanWrapper)
        FHestanWrapper->SetMute(Mute);
}

bool TfrmScreen::IsMuted()
{
    return FHestanWrapper && FHestanWrapper->IsMuted();
}
