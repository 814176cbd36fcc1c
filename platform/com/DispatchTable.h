#pragma once
// Late-bound calls of a dual interface, from a table: each member is listed once with its dispatch
// id, its name and the member function that runs it, and Invoke converts the arguments.
//
//     const com::DispatchTable<IQELVantorDevice>& QelDispatchTable(IQELVantorDevice*)
//     {
//         static const com::DispatchTable<IQELVantorDevice> table{
//             com::Method<&IQELVantorDevice::DetectDevices>(1010, "DetectDevices"),
//             com::PropertyGet<&IQELVantorDevice::get_deviceCount>(1040, "deviceCount"),
//             com::PropertyPut<&IQELVantorDevice::put_deviceNum>(1041, "deviceNum"),
//         };
//         return table;
//     }
//
// and the object derives from com::DispatchImpl<IQELVantorDevice> instead of the interface.
//
// Arguments arrive in rgvarg last first and are converted with VariantChangeType to the type of
// the parameter: LONG (VT_I4), ULONG (VT_UI4), SHORT (VT_I2), BYTE (VT_UI1), VARIANT_BOOL (VT_BOOL),
// double (VT_R8), BSTR (VT_BSTR), IUnknown* (VT_UNKNOWN) or VARIANT (as given). A member's last
// parameter may be a pointer to one of these types (or IUnknown**): it is the result, returned in
// pVarResult. Members with more than one out parameter are not callable through the table (their
// entries are left out; Invoke then answers DISP_E_MEMBERNOTFOUND). A wrong number of arguments
// gives DISP_E_BADPARAMCOUNT, one that does not convert DISP_E_TYPEMISMATCH with its position in
// puArgErr. Named arguments other than the value of a property put are not supported.

#include "com/Dispatch.h"
#include "com/Variant.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace com
{
template <class Itf>
struct DispatchMember
{
    DISPID Id;
    const char* Name;
    WORD Kind; // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
    HRESULT (*Call)(Itf* target, DISPPARAMS* params, VARIANT* result, UINT* argErr);
};

template <class Itf>
class DispatchTable
{
public:
    DispatchTable(std::initializer_list<DispatchMember<Itf>> members) : FMembers(members) {}

    // Names are compared without regard to letter case, as the platform does.
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const
    {
        if (!names || !ids)
            return E_POINTER;
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i)
        {
            ids[i] = DISPID_UNKNOWN;
            if (i == 0)
                for (const auto& m : FMembers)
                    if (names[0] && SameName(m.Name, names[0]))
                    {
                        ids[0] = m.Id;
                        break;
                    }
            if (ids[i] == DISPID_UNKNOWN)
                hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }

    HRESULT Invoke(Itf* target, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr) const
    {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        if (!params)
            params = &none;
        for (const auto& m : FMembers)
        {
            if (m.Id != id || !(flags & m.Kind))
                continue;
            const UINT named = m.Kind == DISPATCH_PROPERTYPUT ? 1u : 0u;
            if (params->cNamedArgs > named ||
                (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
                return DISP_E_PARAMNOTFOUND;
            return m.Call(target, params, result, argErr);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    static bool SameName(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    std::vector<DispatchMember<Itf>> FMembers;
};

namespace detail
{
// How a parameter type travels in a VARIANT.
template <class T>
struct DispatchType;
template <>
struct DispatchType<LONG>
{
    static constexpr VARTYPE Vt = VT_I4;
    static LONG Get(const VARIANT& v) { return v.lVal; }
    static void Put(VARIANT& v, LONG x) { v.lVal = x; }
};
template <>
struct DispatchType<ULONG>
{
    static constexpr VARTYPE Vt = VT_UI4;
    static ULONG Get(const VARIANT& v) { return v.ulVal; }
    static void Put(VARIANT& v, ULONG x) { v.ulVal = x; }
};
template <>
struct DispatchType<SHORT>
{
    static constexpr VARTYPE Vt = VT_BOOL; // VARIANT_BOOL is a SHORT
    static SHORT Get(const VARIANT& v) { return v.boolVal; }
    static void Put(VARIANT& v, SHORT x) { v.boolVal = x; }
};
template <>
struct DispatchType<BYTE>
{
    static constexpr VARTYPE Vt = VT_UI1;
    static BYTE Get(const VARIANT& v) { return v.bVal; }
    static void Put(VARIANT& v, BYTE x) { v.bVal = x; }
};
template <>
struct DispatchType<double>
{
    static constexpr VARTYPE Vt = VT_R8;
    static double Get(const VARIANT& v) { return v.dblVal; }
    static void Put(VARIANT& v, double x) { v.dblVal = x; }
};
template <>
struct DispatchType<BSTR>
{
    static constexpr VARTYPE Vt = VT_BSTR;
    static BSTR Get(const VARIANT& v) { return v.bstrVal; }
    static void Put(VARIANT& v, BSTR x) { v.bstrVal = x; }
};
template <>
struct DispatchType<IUnknown*>
{
    static constexpr VARTYPE Vt = VT_UNKNOWN;
    static IUnknown* Get(const VARIANT& v) { return v.punkVal; }
    static void Put(VARIANT& v, IUnknown* x) { v.punkVal = x; }
};

// One converted input argument; owns what the conversion made.
template <class T>
struct InArgument
{
    VARIANT Value;
    InArgument() { VariantInit(&Value); }
    ~InArgument() { VariantClear(&Value); }
    InArgument(const InArgument&) = delete;
    InArgument& operator=(const InArgument&) = delete;
    HRESULT Load(const VARIANT& source)
    {
        if constexpr (std::is_same_v<T, VARIANT>)
            return VariantCopy(&Value, &source);
        else
            return VariantChangeType(&Value, &source, 0, DispatchType<T>::Vt);
    }
    T Get()
    {
        if constexpr (std::is_same_v<T, VARIANT>)
            return Value;
        else
            return DispatchType<T>::Get(Value);
    }
};

template <class T>
constexpr bool IsOut = std::is_pointer_v<T> && !std::is_same_v<T, BSTR> && !std::is_same_v<T, IUnknown*>;

template <auto Method, class Itf, class... Args>
HRESULT CallWith(Itf* target, DISPPARAMS* params, VARIANT* result, UINT* argErr)
{
    constexpr std::size_t total = sizeof...(Args);
    constexpr bool hasOut = total > 0 &&
                            IsOut<std::tuple_element_t<total == 0 ? 0 : total - 1, std::tuple<Args..., int>>>;
    constexpr std::size_t inputs = hasOut ? total - 1 : total;
    if (params->cArgs != inputs)
        return DISP_E_BADPARAMCOUNT;
    return [&]<std::size_t... I>(std::index_sequence<I...>)->HRESULT
    {
        std::tuple<InArgument<std::tuple_element_t<I, std::tuple<Args...>>>...> in;
        HRESULT hr = S_OK;
        // Argument i of the call is rgvarg[cArgs - 1 - i].
        ((SUCCEEDED(hr) && FAILED(hr = std::get<I>(in).Load(params->rgvarg[inputs - 1 - I])) && argErr
              ? (*argErr = static_cast<UINT>(inputs - 1 - I), 0)
              : 0),
         ...);
        if (FAILED(hr))
            return DISP_E_TYPEMISMATCH;
        if constexpr (hasOut)
        {
            using Out = std::remove_pointer_t<std::tuple_element_t<total - 1, std::tuple<Args...>>>;
            if constexpr (std::is_same_v<Out, VARIANT>)
            {
                VARIANT out;
                VariantInit(&out);
                hr = (target->*Method)(std::get<I>(in).Get()..., &out);
                if (result)
                    *result = out;
                else
                    VariantClear(&out);
            }
            else
            {
                Out out{};
                hr = (target->*Method)(std::get<I>(in).Get()..., &out);
                if (SUCCEEDED(hr) && result)
                {
                    VariantInit(result);
                    result->vt = DispatchType<Out>::Vt;
                    DispatchType<Out>::Put(*result, out);
                }
                else if constexpr (std::is_same_v<Out, BSTR>)
                    SysFreeString(out);
                else if constexpr (std::is_same_v<Out, IUnknown*>)
                {
                    if (out)
                        out->Release();
                }
            }
            return hr;
        }
        else
            return (target->*Method)(std::get<I>(in).Get()...);
    }
    (std::make_index_sequence<inputs>{});
}

template <auto Method>
struct MethodTraits;
template <class Itf, class... Args, HRESULT (STDMETHODCALLTYPE Itf::*Method)(Args...)>
struct MethodTraits<Method>
{
    using Interface = Itf;
    static HRESULT Call(Itf* target, DISPPARAMS* params, VARIANT* result, UINT* argErr)
    {
        return CallWith<Method, Itf, Args...>(target, params, result, argErr);
    }
};
} // namespace detail

template <auto MethodPtr>
DispatchMember<typename detail::MethodTraits<MethodPtr>::Interface> Method(DISPID id, const char* name)
{
    return {id, name, DISPATCH_METHOD, &detail::MethodTraits<MethodPtr>::Call};
}

template <auto MethodPtr>
DispatchMember<typename detail::MethodTraits<MethodPtr>::Interface> PropertyGet(DISPID id, const char* name)
{
    return {id, name, DISPATCH_PROPERTYGET, &detail::MethodTraits<MethodPtr>::Call};
}

template <auto MethodPtr>
DispatchMember<typename detail::MethodTraits<MethodPtr>::Interface> PropertyPut(DISPID id, const char* name)
{
    return {id, name, DISPATCH_PROPERTYPUT, &detail::MethodTraits<MethodPtr>::Call};
}

// IDispatch of a dual interface Itf, answered from the table that QelDispatchTable(Itf*) returns
// (found by argument-dependent lookup). There is no type information: GetTypeInfo answers E_NOTIMPL.
template <class Itf>
class DispatchImpl : public Itf
{
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override
    {
        return QelDispatchTable(static_cast<Itf*>(nullptr)).GetIDsOfNames(rgszNames, cNames, rgDispId);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr) override
    {
        return QelDispatchTable(static_cast<Itf*>(nullptr))
            .Invoke(static_cast<Itf*>(this), dispIdMember, wFlags, pDispParams, pVarResult, puArgErr);
    }
};
} // namespace com
