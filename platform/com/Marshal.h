#pragma once
// Handing an interface pointer to another thread so that calls through it run on the thread that
// owns the object:
//
//     owner thread:  CoMarshalInterThreadInterfaceInStream(IID_IHestan4, control, &stream);
//     other thread:  CoGetInterfaceAndReleaseStream(stream, IID_IHestan4, (void**)&proxy);
//                    proxy->_OnTimer();   // runs on the owner thread, the caller waits
//
// A call through the proxy is sent to the owner thread's message queue (RunOnThreadAndWait) and
// runs when the owner retrieves messages, so the owner must pump messages while others call it.
// When the owner thread has ended, calls answer RPC_E_DISCONNECTED. Unmarshalling on the owner
// thread itself gives the object directly.
//
// Every interface that is marshalled needs a proxy class, registered once (ThreadProxy.h).
// Marshalling an interface without one answers REGDB_E_IIDNOTREG.

#include "com/Stream.h"

HRESULT CoMarshalInterThreadInterfaceInStream(REFIID riid, LPUNKNOWN pUnk, LPSTREAM* ppStm);
// Releases the stream whatever the outcome. A stream can be unmarshalled once; one that does not
// come from CoMarshalInterThreadInterfaceInStream gives E_INVALIDARG; iid must be the marshalled
// interface or IID_IUnknown (E_NOINTERFACE otherwise).
HRESULT CoGetInterfaceAndReleaseStream(LPSTREAM pStm, REFIID iid, LPVOID* ppv);

namespace com
{
// Makes a proxy for the interface pointer target (of the registered interface) owned by ownerThread.
using ProxyFactory = HRESULT (*)(IUnknown* target, DWORD ownerThread, void** ppv);

bool RegisterInterfaceProxy(REFIID riid, ProxyFactory factory);
ProxyFactory FindInterfaceProxy(REFIID riid);
} // namespace com
