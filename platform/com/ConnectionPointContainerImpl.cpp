#include "com/ConnectionPointContainerImpl.h"

#include "com/ComEnumerator.h"

HRESULT ConnectionPointContainerImpl::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<IConnectionPoint*> items(FPoints.begin(), FPoints.end());
    return ComObject<ComEnumerator<IEnumConnectionPoints, IConnectionPoint*>>::CreateInstance(
        IID_IEnumConnectionPoints, reinterpret_cast<void**>(ppEnum), std::move(items));
}

HRESULT ConnectionPointContainerImpl::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    if (!ppCP)
        return E_POINTER;
    *ppCP = nullptr;
    for (ConnectionPoint* point : FPoints)
        if (point->GetIID() == riid)
        {
            point->AddRef();
            *ppCP = point;
            return S_OK;
        }
    return CONNECT_E_NOCONNECTION;
}
