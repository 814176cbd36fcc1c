#pragma once
// One contract for the get_/put_ pair of every COM property, so no class writes it again:
// - `com::Out(out, value)` hands a value out through an out-pointer: E_POINTER when it is null,
//   else S_OK. A bool goes out as VARIANT_TRUE/VARIANT_FALSE, text as a new BSTR, an interface
//   holder as an added reference.
// - `com::Property<T>` holds the value of a declared property and gives both bodies. `Get` checks
//   the pointer. `Put` checks the range given at construction (E_INVALIDARG outside it, the value
//   kept) and calls the notification, if one is given, when the value changed. With a lock, both
//   read and write under it; the notification runs after the lock is released, so it may lock
//   again, call back into the object or out to its clients.
//
//   The stored type and the interface's type:
//     Property<LONG>, <double>, an enum...  T* / T                      (ranges for these)
//     Property<bool>                        VARIANT_BOOL* / VARIANT_BOOL (any non-zero is true)
//     Property<std::string>                 BSTR* / BSTR                 (UTF-8 text, copied both ways)
//     Property<ComPtr<I>>                   I** / I*                     (a reference held)
//
//   HRESULT get_Volume(LONG* volume) override { return FVolume.Get(volume, FLock); }
//   HRESULT put_Volume(LONG volume) override { return FVolume.Put(volume, FLock, [this] { Apply(); }); }
//   com::Property<LONG> FVolume{100, 0, 100}; // guarded by FLock: 100 at start, 0..100

#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/Variant.h"

#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace com
{
namespace detail
{
template <class T>
struct IsComPtr : std::false_type
{};
template <class I>
struct IsComPtr<ComPtr<I>> : std::true_type
{
    using Interface = I;
};

// The type a property of stored type T takes in put_ and hands out through get_.
template <class T, class = void>
struct PropertyArgument
{
    using Type = T;
};
template <>
struct PropertyArgument<bool>
{
    using Type = VARIANT_BOOL;
};
template <>
struct PropertyArgument<std::string>
{
    using Type = BSTR;
};
template <class T>
struct PropertyArgument<T, std::enable_if_t<IsComPtr<T>::value>>
{
    using Type = typename IsComPtr<T>::Interface*;
};

// A lock that locks nothing: for properties only one thread touches.
struct NoLock
{
    void lock() {}
    void unlock() {}
};
} // namespace detail

template <class T>
class Property;

// Writes value to *out; E_POINTER when out is null.
template <class T, class V>
HRESULT Out(T* out, const V& value)
{
    if (!out)
        return E_POINTER;
    if constexpr (std::is_same_v<T, VARIANT_BOOL> && std::is_same_v<V, bool>)
        *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    else if constexpr (std::is_same_v<T, BSTR> && std::is_convertible_v<const V&, std::string_view>)
    {
        // A null text (no name) is handed on as a null string, never read.
        if constexpr (std::is_pointer_v<V>)
            if (!value)
            {
                *out = nullptr;
                return S_OK;
            }
        const std::string_view text = value;
        *out = StringToBstr(text);
        if (!*out && !text.empty())
            return E_OUTOFMEMORY;
    }
    else if constexpr (detail::IsComPtr<V>::value)
        return value.CopyTo(out);
    else
        *out = static_cast<T>(value);
    return S_OK;
}

// A property's value handed out in its COM form.
template <class T, class P>
HRESULT Out(T* out, const Property<P>& property)
{
    return Out(out, property.Value());
}

template <class T>
class Property
{
public:
    using Argument = typename detail::PropertyArgument<T>::Type;

    Property() = default;
    explicit Property(T initial) : FValue(std::move(initial)) {}
    // A property whose put_ takes only min..max (both included).
    Property(T initial, T min, T max)
        : FValue(std::move(initial)), FMin(std::move(min)), FMax(std::move(max)), FRanged(true)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a range is for numbers and enumerations");
    }

    const T& Value() const { return FValue; }
    operator const T&() const { return FValue; }
    // Sets the value from inside the object: no range check, no notification.
    Property& operator=(T value)
    {
        FValue = std::move(value);
        return *this;
    }

    bool InRange(const T& value) const { return !FRanged || (!(value < FMin) && !(FMax < value)); }

    HRESULT Get(Argument* out) const { return Out(out, FValue); }
    template <class Lock>
    HRESULT Get(Argument* out, Lock& lock) const
    {
        if (!out)
            return E_POINTER;
        std::lock_guard guard(lock);
        return Out(out, FValue);
    }

    HRESULT Put(Argument value)
    {
        detail::NoLock none;
        return Put(value, none, [] {});
    }
    template <class Lock>
    HRESULT Put(Argument value, Lock& lock)
    {
        return Put(value, lock, [] {});
    }
    template <class Lock, class Notify>
    HRESULT Put(Argument value, Lock& lock, Notify&& notify)
    {
        T stored = Stored(value);
        if (!InRange(stored))
            return E_INVALIDARG;
        bool changed = false;
        {
            std::lock_guard guard(lock);
            changed = !(FValue == stored);
            FValue = std::move(stored);
        }
        if (changed)
            std::forward<Notify>(notify)();
        return S_OK;
    }

private:
    static T Stored(Argument value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value != VARIANT_FALSE;
        else if constexpr (std::is_same_v<T, std::string>)
            return BstrToString(value);
        else
            return T(value);
    }

    T FValue{};
    T FMin{};
    T FMax{};
    bool FRanged = false;
};
} // namespace com
