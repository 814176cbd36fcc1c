#pragma once
// A holder of one interface reference: releases it when it goes away, copies add a reference.
// `&holder` gives the T** for an out parameter (releasing what was held first), so a ComPtr can be
// handed straight to QueryInterface, CoCreateInstance and getters.

#include "com/Unknown.h"

#include <utility>

template <class T>
class ComPtr
{
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    ComPtr(T* p) noexcept : FPointer(p)
    {
        if (FPointer)
            FPointer->AddRef();
    }
    ComPtr(const ComPtr& other) noexcept : ComPtr(other.FPointer) {}
    ComPtr(ComPtr&& other) noexcept : FPointer(std::exchange(other.FPointer, nullptr)) {}
    ~ComPtr() { Release(); }

    ComPtr& operator=(const ComPtr& other) noexcept
    {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(T* p) noexcept
    {
        ComPtr(p).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) noexcept
    {
        Release();
        return *this;
    }

    T* Get() const noexcept { return FPointer; }
    T* operator->() const noexcept { return FPointer; }
    T& operator*() const noexcept { return *FPointer; }
    explicit operator bool() const noexcept { return FPointer != nullptr; }
    operator T*() const noexcept { return FPointer; }

    // Releases what is held and gives the slot for an out parameter.
    T** operator&() noexcept
    {
        Release();
        return &FPointer;
    }
    T** ReleaseAndGetAddressOf() noexcept { return &*this; }

    // Takes over a reference the caller owns (no AddRef).
    void Attach(T* p) noexcept
    {
        Release();
        FPointer = p;
    }
    // Gives up the reference without releasing it.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(FPointer, nullptr); }

    void Release() noexcept
    {
        if (T* p = std::exchange(FPointer, nullptr))
            p->Release();
    }

    void Swap(ComPtr& other) noexcept { std::swap(FPointer, other.FPointer); }

    // Hands out an added reference through an out parameter.
    HRESULT CopyTo(T** pp) const noexcept
    {
        if (!pp)
            return E_POINTER;
        *pp = FPointer;
        if (FPointer)
            FPointer->AddRef();
        return S_OK;
    }

    // QueryInterface for another interface into another holder.
    template <class U>
    HRESULT As(ComPtr<U>& other) const noexcept
    {
        if (!FPointer)
            return E_POINTER;
        return FPointer->QueryInterface(IID_Of<U>(), reinterpret_cast<void**>(&other));
    }

private:
    T* FPointer = nullptr;
};
