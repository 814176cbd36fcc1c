/*
 * Hands out the stored names as new one-item lists, moving the position on with each, so
 * successive calls continue where the last one stopped.
 */
#include "com/ShellItemEnumerator.h"

#include "com/ShellItemNames.h"
#include "win/TaskAllocator.h"

namespace com
{
ShellItemEnumerator::ShellItemEnumerator(std::vector<std::string> names) : FNames(std::move(names)) {}

HRESULT ShellItemEnumerator::Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched)
{
    // The count may be omitted only for a single item, where the result code alone tells whether
    // it came.
    if (!rgelt || (celt > 1 && !pceltFetched))
        return E_POINTER;
    if (pceltFetched)
        *pceltFetched = 0;
    ULONG done = 0;
    while (done < celt && FPosition < FNames.size())
    {
        rgelt[done] = shell::ListOf({FNames[FPosition]});
        if (!rgelt[done])
        {
            // Nothing of this call is handed out when memory runs out; the position stays.
            while (done > 0)
            {
                --done;
                --FPosition;
                TaskAllocator::Instance().Free(rgelt[done]);
                rgelt[done] = nullptr;
            }
            return E_OUTOFMEMORY;
        }
        ++FPosition;
        ++done;
    }
    if (pceltFetched)
        *pceltFetched = done;
    // With three names, Next(2) gives two and S_OK, then one and S_FALSE.
    return done == celt ? S_OK : S_FALSE;
}
} // namespace com
