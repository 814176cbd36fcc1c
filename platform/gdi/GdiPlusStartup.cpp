/*
 * Hands out a new token for each successful start-up and keeps a count of users, both in atomics.
 */
#include "gdi/GdiPlusTypes.h"

#include <atomic>

namespace Gdiplus
{
namespace
{
// Starts at 1, since GdiplusShutdown ignores token 0.
std::atomic<ULONG_PTR> NextToken{1};
std::atomic<int> Users{0};
} // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input || input->GdiplusVersion != 1)
        return InvalidParameter;
    if (output)
        *output = GdiplusStartupOutput{};
    *token = NextToken++;
    ++Users;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token)
{
    if (token != 0 && Users > 0)
        --Users;
}
} // namespace Gdiplus
