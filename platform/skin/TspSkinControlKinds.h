#pragma once
// The kinds of control records a skin text can name in its "SKINCONTROLS" section: each kind is a
// type name, a way to make a record of it and a class test. The skin pack registers its own
// kinds; other control sets add theirs (with their place in the writing order) at start-up.
//
// Reading looks the type name up exactly. Writing gives a record the type name of the first kind,
// in registration order, whose class test it passes; so a derived kind must stand before its base.

#include "vcl/System.h"

#include <functional>
#include <memory>
#include <vector>

class TspDataSkinControl;

struct TspSkinControlKind
{
    String TypeName;
    std::function<std::unique_ptr<TspDataSkinControl>(const String& IDName)> Create;
    std::function<bool(const TspDataSkinControl* Record)> IsKindOf;
};

// A kind for record class C: made with C(IDName), passed by C and every class derived from it.
template <class C>
TspSkinControlKind MakeSkinControlKind(const String& TypeName)
{
    return TspSkinControlKind{
        TypeName,
        [](const String& IDName) -> std::unique_ptr<TspDataSkinControl> { return std::make_unique<C>(IDName); },
        [](const TspDataSkinControl* R) { return dynamic_cast<const C*>(R) != nullptr; }};
}

class TspSkinControlKinds
{
public:
    // The one table of the process, holding the skin pack's own kinds from the start.
    static TspSkinControlKinds& Instance();

    // Adds a kind before the kind named BeforeTypeName (at the end when that is empty or
    // unknown). A type name registered already is left as it is.
    void Register(const TspSkinControlKind& Kind, const String& BeforeTypeName = String());

    // The kind of that exact type name, or null.
    const TspSkinControlKind* Find(const String& TypeName) const;
    // The type name a record is written with; empty when no kind's test passes.
    String TypeNameOf(const TspDataSkinControl* Record) const;
    // Type names in writing order.
    std::vector<String> TypeNames() const;

private:
    TspSkinControlKinds();
    std::vector<TspSkinControlKind> FKinds;
};
