/*
 * Answers the data module's questions about the tuner by passing each one on to the screen
 * window's CHestanWrapper. Nothing is cached, so each call asks the wrapper again, and FWrapper is
 * used without a null check: it must be valid for every call.
 */
#include "windows/TScreenTuner.h"

#include "devices/CATVControlWrapper.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"

#include <memory>

int TScreenTuner::TunerType()
{
    return FWrapper->GetTunerType();
}

String TScreenTuner::TunerName()
{
    return FWrapper->GetTunerName();
}

int TScreenTuner::TunerCount()
{
    return FWrapper->GetTunerCount();
}

int TScreenTuner::GetTunerNum()
{
    return FWrapper->GetTunerNum();
}

void TScreenTuner::SetTunerNum(int Index)
{
    FWrapper->SetTunerNum(Index);
}

// Gives -1 when no analog wrapper can be made; otherwise the temporary wrapper is deleted on
// return.
int TScreenTuner::AnalogDeviceType()
{
    const std::unique_ptr<CATVControlWrapper> Analog(FWrapper->CreateATVWrapper());
    return Analog ? Analog->GetDeviceType() : -1;
}

int TScreenTuner::DigitalTVType()
{
    const std::unique_ptr<CDTVControlWrapper> Digital(FWrapper->CreateDTVWrapper());
    return Digital ? Digital->GetDigitalTVType() : -1;
}

int TScreenTuner::CurrentTypeWord()
{
    return FWrapper->GetTunerTypeWord();
}

bool TScreenTuner::IsMuted()
{
    return FWrapper->IsMuted();
}

int TScreenTuner::GetVolume()
{
    return FWrapper->GetVolume();
}
