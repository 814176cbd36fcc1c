/*
 * Turns an HRESULT into readable text by way of two constant tables. HResultMessage first compares
 * the whole value with the component object model entries, then, for failures that wrap a Win32
 * error, compares the low 16 bits with the Win32 entries, and finally formats the number itself.
 * Both searches are linear and stop at the first match, so supporting another code takes only a
 * new row in the right table. The tables are constant, so threads can look up texts at the same
 * time without a lock.
 */
#include "com/HResult.h"

#include <cstdio>

namespace
{
// Pairs a complete HRESULT, severity and facility included, with its text. Text points at a string
// literal, so an entry owns nothing.
struct MessageEntry
{
    HRESULT Code;
    const char* Text;
};

// Rows are matched on the full value, so a second row with the same Code would not be reached.
constexpr MessageEntry ComMessages[] = {
    {S_OK, "The operation completed successfully."},
    {S_FALSE, "Incorrect function."},
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_PENDING, "The data necessary to complete this operation is not yet available."},
    {E_UNEXPECTED, "Catastrophic failure"},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
    {REGDB_E_READREGDB, "Could not read key from registry"},
    {REGDB_E_WRITEREGDB, "Could not write key to registry"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {REGDB_E_IIDNOTREG, "Interface not registered"},
    {CONNECT_E_NOCONNECTION, "No connection for this connection ID"},
    {CONNECT_E_ADVISELIMIT, "The maximum number of connections has been reached"},
    {CONNECT_E_CANNOTCONNECT, "The sink does not support the interface required by this connection point"},
    {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
    {CO_E_CLASSSTRING, "Invalid class string"},
    {CO_E_DLLNOTFOUND, "DLL for class not found"},
    {CO_E_ERRORINDLL, "Error in the DLL"},
    {RPC_E_CHANGED_MODE, "Cannot change thread mode after it is set."},
    {RPC_E_DISCONNECTED, "The object invoked has disconnected from its clients."},
    {RPC_E_WRONG_THREAD, "The application called an interface that was marshalled for a different thread."},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_ARRAYISLOCKED, "Memory is locked."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {STG_E_INVALIDFUNCTION, "Unable to perform requested operation."},
    {STG_E_ACCESSDENIED, "Access Denied."},
    {STG_E_INSUFFICIENTMEMORY, "There is insufficient memory available to complete operation."},
    {STG_E_INVALIDPOINTER, "Invalid pointer error."},
    {STG_E_INVALIDPARAMETER, "Invalid parameter error."},
    {STG_E_MEDIUMFULL, "There is insufficient disk space to complete operation."},
};

// Holds the bare Win32 error number, not an HRESULT: access denied is stored here as 5, while its
// wrapped form is 0x80070005.
struct Win32MessageEntry
{
    DWORD Code;
    const char* Text;
};

// E_ACCESSDENIED, E_HANDLE, E_OUTOFMEMORY and E_INVALIDARG have no row in ComMessages and get
// their text here. E_INVALIDARG, for example, is 0x80070057, whose low half 0x57 is 87,
// ERROR_INVALID_PARAMETER.
constexpr Win32MessageEntry Win32Messages[] = {
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_MORE_DATA, "More data is available."},
    {WAIT_TIMEOUT, "The wait operation timed out."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_OPERATION_ABORTED,
     "The I/O operation has been aborted because of either a thread exit or an application request."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_REGISTRY_CORRUPT, "The registry is corrupted."},
    {ERROR_INVALID_THREAD_ID, "Invalid thread identifier."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
};
} // namespace

namespace com
{
std::string HResultMessage(HRESULT hr)
{
    for (const auto& entry : ComMessages)
        if (entry.Code == hr)
            return entry.Text;
    // The severity test keeps success values out: 0x00070005 has the Win32 facility but ends as
    // "Unknown error 0x00070005". A bare Win32 number is not unwrapped either, since 5 has
    // facility 0.
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32 && HRESULT_SEVERITY(hr) == 1)
    {
        const DWORD code = HRESULT_CODE(hr);
        for (const auto& entry : Win32Messages)
            if (entry.Code == code)
                return entry.Text;
    }
    // The result takes 16 characters of prefix, 8 hex digits and the terminating null, 25 in all,
    // so 32 is enough. Longer wording needs a larger buffer, because snprintf would cut the text
    // short.
    char text[32];
    // The X format takes an unsigned value while HRESULT is signed, hence the cast.
    std::snprintf(text, sizeof text, "Unknown error 0x%08X", static_cast<unsigned>(hr));
    return text;
}
} // namespace com
