#include "devices/CHestanWrapper.h"

// The calls into the tuner control come with the control itself; until it is embedded every
// answer is the one for "no tuner".

CHestanWrapper::CHestanWrapper(IHestan4* Control) : FControl(Control) {}

bool CHestanWrapper::IsTunerStarted() const
{
    return false;
}

int CHestanWrapper::GetTunerNum() const
{
    return -1;
}

void CHestanWrapper::SetTunerNum(int)
{
}

CATVControlWrapper* CHestanWrapper::CreateATVWrapper() const
{
    return nullptr;
}

CDTVControlWrapper* CHestanWrapper::CreateDTVWrapper() const
{
    return nullptr;
}

bool CHestanWrapper::IsMuted() const
{
    return false;
}

int CHestanWrapper::GetVolume() const
{
    return 0;
}
