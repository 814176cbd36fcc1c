#pragma once
// One percentage (Value, 0 to 100), for example the used share of a disk. With a "diskinfoview"
// record (TKVDDiskInfoViewSkinData) it is a round gauge: the record's picture of the free state
// with its picture of the used state laid over it as an antialiased pie sector of Value * 3.6
// degrees, clockwise from nine o'clock; without one a flat bar, the first Value percent of the
// width green, the rest red. The picture is built once whenever the value, the size or the skin
// changes and copied onto the control at every paint.

#include "skin/TspSkinCustomControl.h"
#include "win/WinTypes.h"

#include <memory>

class TBitmap;

class TKVDDiskInfoView : public TspSkinCustomControl
{
public:
    explicit TKVDDiskInfoView(TComponent* AOwner);
    ~TKVDDiskInfoView() override;

    double Value() const { return FValue; }
    // Held in 0..100; the same value or a value that is not a number changes nothing.
    void SetValue(double Value);

    void ChangeSkinData() override;

    // The built picture (null before the first build) and where it stands in the control.
    TBitmap* Picture() const { return FPicture.get(); }
    TPoint PicturePosition() const { return TPoint(FPictureX, FPictureY); }

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void Resize() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void Dispatch(TMessage& Message) override;

private:
    // Rebuilds the picture from the value, the size and the record.
    void BuildPicture();
    // Puts the picture (built first when there is none) onto the control's image.
    void DrawPictureOn(TBitmap* B);

    double FValue = 0;
    std::unique_ptr<TBitmap> FPicture;
    int FPictureX = 0;
    int FPictureY = 0;
    // GDI+ runs for the control's lifetime.
    ULONG_PTR FGdiplusToken = 0;
};

namespace Kvddiskinfoview
{
// Puts the gauge on the palette page "KVDComponents".
void Register();
} // namespace Kvddiskinfoview
