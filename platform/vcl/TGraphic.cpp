/*
 * Supplies what picture classes share: the modified flag with its change notice, file access built
 * on the stream methods, and byte helpers for reading and writing picture data. Derived classes
 * implement the stream methods and call Changed after altering their content.
 */
#include "vcl/TGraphic.h"

#include "vcl/AtomicFile.h"
#include "vcl/EInvalidGraphic.h"
#include "vcl/TCanvas.h"
#include "vcl/TFileStream.h"
#include "vcl/TMemoryStream.h"

#include <climits>

void TGraphic::SetSize(int AWidth, int AHeight)
{
    SetWidth(AWidth);
    SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Changed(this);
}

void TGraphic::SetModified(bool Value)
{
    // Setting true counts as a change and fires OnChange; setting false only clears the flag,
    // silently.
    if (Value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::Changed(TObject*)
{
    // Set before the notice, so a handler already sees Modified as true.
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName)
{
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}

void TGraphic::SaveToFile(const String& FileName)
{
    // The picture is encoded in memory first, so an exception from SaveToStream comes before the
    // file is touched.
    TMemoryStream Stream;
    SaveToStream(&Stream);
    vcl_detail::WriteFileAtomically(
        FileName, String(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size())));
}

HDC TGraphic::CanvasDC(TCanvas* ACanvas)
{
    // Makes the canvas create its context if it has none; FHandle is read only after that.
    ACanvas->RequiredState({csHandleValid});
    return ACanvas->FHandle;
}

std::vector<std::uint8_t> TGraphic::ReadAll(TStream* Stream)
{
    std::vector<std::uint8_t> Bytes;
    if (!Stream)
        return Bytes;
    const std::int64_t Left = Stream->Size() - Stream->Position();
    if (Left <= 0)
        return Bytes;
    // ReadBuffer takes its count as an int, so a larger remainder is refused before any memory is
    // allocated. A null stream or one already at its end gives an empty vector.
    if (Left > INT_MAX)
        throw EInvalidGraphic("The picture is too large");
    Bytes.resize(static_cast<size_t>(Left));
    Stream->ReadBuffer(Bytes.data(), static_cast<int>(Left));
    return Bytes;
}

void TGraphic::WriteAll(TStream* Stream, const std::vector<std::uint8_t>& Bytes)
{
    if (Stream && !Bytes.empty())
        Stream->WriteBuffer(Bytes.data(), static_cast<int>(Bytes.size()));
}
