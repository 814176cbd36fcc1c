#pragma once
// The component palette: component classes registered by name under a palette page, each with a
// factory that makes one for an owner. A control library registers its classes once
// (RegisterComponents("KVDComponents", {ComponentClassOf<TKVDMultyTrim>("TKVDMultyTrim")})), and a
// gallery or a form builder makes them by name. A name registered again replaces the entry.

#include "vcl/System.h"

#include <functional>
#include <initializer_list>
#include <vector>

class TComponent;

using TComponentFactory = std::function<TComponent*(TComponent* AOwner)>;

struct TComponentClass
{
    String Name;
    TComponentFactory Create;
};

template <class T>
TComponentClass ComponentClassOf(const String& Name)
{
    return TComponentClass{Name, [](TComponent* AOwner) -> TComponent* { return new T(AOwner); }};
}

void RegisterComponents(const String& Page, std::initializer_list<TComponentClass> Classes);
// The factory of a registered class (empty when none is registered under Name).
TComponentFactory FindComponentClass(const String& Name);
// The palette page of a registered class; empty when none.
String ComponentClassPage(const String& Name);
// The names registered under a page, in registration order.
std::vector<String> ComponentClassNames(const String& Page);
