#pragma once
// Entering a class into the object map of its module, at start-up:
//
//     QEL_OBJECT_ENTRY_AUTO(CLSID_CTestObject, CTestObject);
//
// at namespace scope in the class's source file. When the class has a static member
// `static const ClassRegistration& GetRegistration()`, DllRegisterServer writes its registry
// entries; without one the class is only made in-process (the platform's own classes, found by
// CoCreateInstance in the process module's map).

#include "com/ClassFactory.h"

namespace com
{
template <class T>
bool AddObjectEntry(ComModule& module, REFCLSID clsid)
{
    ObjectEntry entry{clsid, &ClassFactory<T>::Create, nullptr};
    if constexpr (requires {
                      {
                          T::GetRegistration()
                          } -> std::convertible_to<const ClassRegistration&>;
                  })
        entry.Registration = []() -> const ClassRegistration* { return &T::GetRegistration(); };
    module.AddObjectEntry(entry);
    return true;
}
} // namespace com

#define QEL_OBJECT_ENTRY_AUTO(clsid, Class)                                                                            \
    [[maybe_unused]] static const bool qelObjectEntry_##Class = ::com::AddObjectEntry<Class>(ThisComModule(), clsid)
