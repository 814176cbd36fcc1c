#pragma once
// A list of texts kept in memory, in the order they were added.

#include "vcl/TStrings.h"

#include <vector>

class TStringList : public TStrings
{
public:
    int Count() const override { return static_cast<int>(FList.size()); }
    void Insert(int index, const String& text) override;
    void Delete(int index) override;
    void Clear() override { FList.clear(); }

protected:
    String Get(int index) const override;
    void Put(int index, const String& text) override;

private:
    std::vector<String> FList;
};
