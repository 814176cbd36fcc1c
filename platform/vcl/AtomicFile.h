#pragma once
// Writing a whole file so that readers and crashes see either the old or the new content, through
// the window system's atomic file writer (temporary file, flush, rename). Internal to the class
// library.

#include "vcl/System.h"

namespace vcl_detail
{
// EFCreateError when the temporary file cannot be created, EWriteError when writing or the
// rename fails; the target is then left as it was.
void WriteFileAtomically(const String& FileName, const String& Data);
} // namespace vcl_detail
