#pragma once
// The enumerator that a shell folder's EnumObjects hands out: the names of the folder's items as
// they were when the listing was taken, each given out as a new one-item list.

#include "com/ComObject.h"
#include "com/ShellFolder.h"

#include <cstddef>
#include <string>
#include <vector>

namespace com
{
class ShellItemEnumerator : public ComObjectRoot, public IEnumIDList
{
public:
    using Interfaces = InterfaceList<IEnumIDList>;

    explicit ShellItemEnumerator(std::vector<std::string> names);

    HRESULT STDMETHODCALLTYPE Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override;

private:
    std::vector<std::string> FNames;
    std::size_t FPosition = 0;
};
} // namespace com
