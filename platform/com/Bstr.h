#pragma once
// BSTR: a counted string of the automation layer. Here it holds UTF-8: a 4-byte byte length sits
// before the characters, and a zero byte follows them (a BSTR may also contain zero bytes inside).
// The BSTR value points at the first character, so it can be read as a C string. A null BSTR is a
// valid empty string everywhere.

#include "com/Guid.h"

#include <string>
#include <string_view>

using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

// Allocates a copy of a zero-terminated text; null for a null text.
BSTR SysAllocString(const OLECHAR* psz);
// Allocates ui characters copied from strIn (zero-filled when strIn is null).
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// Same as SysAllocStringLen: with one-byte characters length and byte length agree.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Replaces *pbstr with a copy of psz. FALSE when out of memory.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
// Frees a BSTR; null is allowed.
void SysFreeString(BSTR bstrString);
// Length in characters (= bytes); 0 for null.
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);

namespace com
{
// The text of a BSTR (empty for null).
std::string BstrToString(BSTR bstr);
// A new BSTR holding text; the caller frees it.
BSTR StringToBstr(std::string_view text);
} // namespace com
