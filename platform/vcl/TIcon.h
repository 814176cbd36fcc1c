#pragma once
// An icon: a small picture with alpha, such as the application icon. Read from and written as
// PNG data; drawn blended by alpha. Its size comes from the picture: while empty, a requested
// size is kept; afterwards resizing raises EInvalidGraphicOperation.

#include "vcl/TGraphic.h"

#include <memory>

class TPngImage;

class TIcon : public TGraphic
{
public:
    TIcon();
    ~TIcon() override;

    bool Empty() const override;
    int Width() const override;
    void SetWidth(int Value) override;
    int Height() const override;
    void SetHeight(int Value) override;
    bool Transparent() const override { return true; }

    // From another icon or from a PNG picture.
    void Assign(TPersistent* Source) override;
    // EInvalidGraphic for data that is not a sound PNG picture.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    std::unique_ptr<TPngImage> FImage;
    int FRequestedWidth = 0;
    int FRequestedHeight = 0;
};
