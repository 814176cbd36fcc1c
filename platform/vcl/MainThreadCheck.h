#pragma once
// Windows and controls belong to the main (user-interface) thread. Debug builds check it where
// controls make or change windows and raise EInvalidOperation when another thread does.

namespace vcl_detail
{
#ifndef NDEBUG
void CheckMainThread();
#else
inline void CheckMainThread() {}
#endif
} // namespace vcl_detail
