#include "vcl/TObject.h"

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

String TObject::ClassName() const
{
    const char* Mangled = typeid(*this).name();
    int Status = 0;
    std::unique_ptr<char, void (*)(void*)> Demangled(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status),
                                                     std::free);
    String Name = Status == 0 && Demangled ? String(Demangled.get()) : String(Mangled);
    // Drop any namespace or template qualification in front of the class name.
    const auto Colon = Name.rfind("::");
    if (Colon != String::npos)
        Name.erase(0, Colon + 2);
    return Name;
}
