#pragma once
// Method pointers ("closures"): an event property holds either an object with one of its member
// functions, or any callable. It can be assigned, copied, compared by target and tested for being
// assigned, the way event handlers are wired to components:
//
//     Button->OnClick = Bind(this, &TfrmMain::ButtonClick);
//     if (OnChange) OnChange(this);
//     if (Timer->OnTimer == Bind(this, &TfrmMain::Tick)) ...
//
// Two closures are equal when they bind the same object and member function, or when one is a
// copy of the other (callables are compared by the identity of the assignment they came from).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace vcl_detail
{
// Identity of a closure built from a callable; copies share it.
inline std::uintptr_t NextClosureId()
{
    static std::atomic<std::uintptr_t> Counter{0};
    return ++Counter;
}
} // namespace vcl_detail

template <class Signature>
class TClosure;

template <class R, class... A>
class TClosure<R(A...)>
{
public:
    TClosure() = default;
    TClosure(std::nullptr_t) {}

    // A member function of an object.
    template <class T, class C>
    TClosure(T* Object, R (C::*Method)(A...))
    {
        BindMethod(Object, Method);
        FCall = [Object, Method](A... Args) -> R { return (Object->*Method)(std::forward<A>(Args)...); };
    }
    template <class T, class C>
    TClosure(const T* Object, R (C::*Method)(A...) const)
    {
        BindMethod(Object, Method);
        FCall = [Object, Method](A... Args) -> R { return (Object->*Method)(std::forward<A>(Args)...); };
    }

    // Any callable (lambda, free function, std::function).
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TClosure> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    TClosure(F&& Callable) : FCall(std::forward<F>(Callable))
    {
        if (FCall)
            FCode[0] = 1, FId = vcl_detail::NextClosureId();
    }

    TClosure& operator=(std::nullptr_t)
    {
        *this = TClosure();
        return *this;
    }

    R operator()(A... Args) const { return FCall(std::forward<A>(Args)...); }

    bool Assigned() const { return static_cast<bool>(FCall); }
    explicit operator bool() const { return Assigned(); }

    // The bound object (null for callables), like a method pointer's Data.
    const void* Data() const { return FData; }

    bool operator==(const TClosure& Other) const
    {
        if (!Assigned() || !Other.Assigned())
            return Assigned() == Other.Assigned();
        return FData == Other.FData && FId == Other.FId && FCode == Other.FCode;
    }
    bool operator==(std::nullptr_t) const { return !Assigned(); }

private:
    template <class T, class M>
    void BindMethod(const T* Object, M Method)
    {
        static_assert(sizeof(M) <= sizeof(FCode), "member pointer too large");
        FData = static_cast<const void*>(Object);
        std::memcpy(FCode.data(), &Method, sizeof(M));
    }

    std::function<R(A...)> FCall;
    const void* FData = nullptr;
    std::uintptr_t FId = 0;
    std::array<unsigned char, 2 * sizeof(void*) + sizeof(std::ptrdiff_t)> FCode{};
};

// Binds an object's member function: `OnClick = Bind(this, &TFoo::Handler)`.
template <class T, class C, class R, class... A>
TClosure<R(A...)> Bind(T* Object, R (C::*Method)(A...))
{
    return TClosure<R(A...)>(Object, Method);
}
template <class T, class C, class R, class... A>
TClosure<R(A...)> Bind(const T* Object, R (C::*Method)(A...) const)
{
    return TClosure<R(A...)>(Object, Method);
}

class TObject;
using TNotifyEvent = TClosure<void(TObject* Sender)>;
