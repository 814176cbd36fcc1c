#pragma once
// IConnectionPointContainer for an object class whose connection points are members
// (ConnectionPoint). The class derives from this, lists IConnectionPointContainer among its
// Interfaces, and enters each point with AddConnectionPoint in its constructor, in the order
// EnumConnectionPoints should give them.

#include "com/ConnectionPoint.h"

#include <vector>

class ConnectionPointContainerImpl : public IConnectionPointContainer
{
public:
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    // CONNECT_E_NOCONNECTION when the object has no point for riid.
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

protected:
    ConnectionPointContainerImpl() = default;
    ~ConnectionPointContainerImpl() = default;

    void AddConnectionPoint(ConnectionPoint& point) { FPoints.push_back(&point); }

private:
    std::vector<ConnectionPoint*> FPoints;
};
