#pragma once
// IUnknown and the way interfaces carry their identifiers.
//
// An interface is a C++ abstract class that derives (directly or through another interface) from
// IUnknown and has only pure virtual methods. Its IID is attached right after the class with
// QEL_DECLARE_IID (in the same namespace), which defines the constant IID_<Name> and what
// IID_Of<T>() reads:
//
//     struct IHestan4 : public IDispatch
//     {
//         virtual HRESULT DetectTuners(LONG mask) = 0;
//         ...
//     };
//     QEL_DECLARE_IID(IHestan4, "{F121F924-....}");
//
//     ComPtr<IHestan4> control;
//     CoCreateInstance(CLSID_CHestan4, nullptr, CLSCTX_ALL, IID_IHestan4, reinterpret_cast<void**>(&control));
//     CoCreateInstance(CLSID_CHestan4, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&control));   // same
//
// Class ids need no trait: declare them as constants, inline constexpr CLSID CLSID_X = com::MakeGuid("{...}").
// Interface pointers are interchangeable with void* and IUnknown* exactly as the platform's binary
// convention requires: every interface is single-inheritance from IUnknown, so the IUnknown part
// sits at the start of every interface pointer.

#include "com/Guid.h"
#include "com/HResult.h"

#include <type_traits>

#define STDMETHODCALLTYPE
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE

// The identifier attached to an interface type. QEL_DECLARE_IID declares, next to the interface
// and in its namespace, a function QelInterfaceId(Interface*) that argument-dependent lookup finds,
// so interfaces may be declared in any namespace.
template <class Interface>
constexpr const IID& IID_Of()
{
    return QelInterfaceId(static_cast<std::remove_cv_t<Interface>*>(nullptr));
}

#define QEL_DECLARE_IID(Interface, text)                                                                               \
    inline constexpr IID IID_##Interface = ::com::MakeGuid(text);                                                      \
    [[maybe_unused]] constexpr const IID& QelInterfaceId(Interface*)                                                   \
    {                                                                                                                  \
        return IID_##Interface;                                                                                        \
    }                                                                                                                  \
    static_assert(true)

// The IID and the out parameter of an interface pointer variable, for QueryInterface and
// CoCreateInstance: IID_PPV_ARGS(&pointer).
#define IID_PPV_ARGS(pp)                                                                                               \
    IID_Of<std::remove_pointer_t<std::remove_reference_t<decltype(*(pp))>>>(), reinterpret_cast<void**>(pp)

struct IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;
};
QEL_DECLARE_IID(IUnknown, "{00000000-0000-0000-C000-000000000046}");
using LPUNKNOWN = IUnknown*;
