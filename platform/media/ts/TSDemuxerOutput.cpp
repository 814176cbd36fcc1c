/*
 * Connects one COM output object to the shared packet router: Attach obtains an id there, the
 * interface methods pass that id with each request, and calls made before Attach answer
 * E_UNEXPECTED.
 */
#include "media/ts/TSDemuxerOutput.h"

namespace media
{
void TSDemuxerOutput::Attach(std::shared_ptr<PidRouter> router)
{
    FRouter = std::move(router);
    FId = FRouter->AddOutput();
}

void TSDemuxerOutput::FinalRelease()
{
    // An object that goes before Attach has no id to give back.
    if (FRouter)
        FRouter->RemoveOutput(FId);
}

HRESULT STDMETHODCALLTYPE TSDemuxerOutput::AddPid(LONG pid)
{
    if (!FRouter)
        return E_UNEXPECTED;
    return FRouter->AddPid(FId, pid) ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE TSDemuxerOutput::SetPacketSink(TSPacketSink sink)
{
    if (!FRouter)
        return E_UNEXPECTED;
    FRouter->SetSink(FId, std::move(sink));
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TSDemuxerOutput::FollowFirstProgram()
{
    if (!FRouter)
        return E_UNEXPECTED;
    FRouter->Follow(FId);
    return S_OK;
}
} // namespace media
