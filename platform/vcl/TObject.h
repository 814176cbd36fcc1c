#pragma once
// Root of the class library's class tree: a virtual destructor and the class name.

#include "vcl/System.h"

class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The name of the object's most derived class, e.g. "TStringList".
    String ClassName() const;
};
