/*
 * Lets clients list an object's connection points or find one by event interface, reading the list
 * without a lock, so points must be entered before clients can call.
 */
#include "com/ConnectionPointContainerImpl.h"

#include "com/ComEnumerator.h"

HRESULT ConnectionPointContainerImpl::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    // Each ComPtr adds a reference that the point passes to its container, so the enumerator keeps
    // the object alive.
    std::vector<ComPtr<IConnectionPoint>> items(FPoints.begin(), FPoints.end());
    return ComEnumerator<IEnumConnectionPoints, com::InterfaceItems<IConnectionPoint>>::Create(std::move(items),
                                                                                               ppEnum);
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
