#pragma once
// A holder of one picture of any class: loads a file by its extension (".bmp", ".png", ".jpg",
// ".jpeg", ".jpe", ".jfif", ".ico") or a stream by its first bytes, makes a copy of a picture
// of the same class when given one, and tells OnChange when the picture or its content changes.

#include "vcl/Closure.h"
#include "vcl/TPersistent.h"

#include <memory>

class TBitmap;
class TGraphic;
class TStream;

class TPicture : public TPersistent
{
public:
    TPicture();
    ~TPicture() override;

    // The picture held (null when none).
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value, of Value's class; null frees the picture.
    void SetGraphic(TGraphic* Value);
    // The picture as a bitmap: a picture of another class is replaced by an empty bitmap.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value);

    int Width() const;
    int Height() const;

    // EInvalidGraphic for an extension no picture class reads, or for damaged content;
    // EFOpenError when the file cannot be opened. The held picture stays as it was on failure.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    // Chooses the class by the stream's first bytes (PNG, JPEG, BMP); EInvalidGraphic otherwise.
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);

    // From another picture holder or from a picture; null frees the picture.
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    virtual void Changed(TObject* Sender);

private:
    void Take(std::unique_ptr<TGraphic> NewGraphic);

    std::unique_ptr<TGraphic> FGraphic;
};
