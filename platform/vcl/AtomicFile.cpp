/*
 * Passes the whole text to one atomic writer and turns a nonzero error code into an exception,
 * choosing EFCreateError or EWriteError by the step at which the writer stopped.
 */
#include "vcl/AtomicFile.h"

#include "vcl/EFCreateError.h"
#include "vcl/EWriteError.h"
#include "win/AtomicFileWriter.h"

#include <cstring>

namespace vcl_detail
{
void WriteFileAtomically(const String& FileName, const String& Data)
{
    Files::AtomicFileWriter Writer(FileName);
    const int Err = Writer.Write(Data);
    if (Err == 0)
        return;
    if (Writer.FailedStep() == Files::AtomicFileWriter::Step::CreateTemporary)
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(Err));
    throw EWriteError("Cannot write file \"" + FileName + "\". " + std::strerror(Err));
}
} // namespace vcl_detail
