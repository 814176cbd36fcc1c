/*
 * Stores the channel mask and reports the size of the samples alone: the buffer less its header,
 * or 0 when nothing follows the header.
 */
#include "media/core/CQELAudioData.h"

#include "com/ObjectMap.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELAudioData, CQELAudioData);

HRESULT CQELAudioData::set_ChannelsMask(LONG mask)
{
    FChannelsMask = mask;
    return S_OK;
}

HRESULT CQELAudioData::get_DataSize(LONG* size)
{
    const std::size_t header = sizeof(QELWaveFormat);
    return com::Out(size, FBuffer.size() > header ? static_cast<LONG>(FBuffer.size() - header) : 0);
}
