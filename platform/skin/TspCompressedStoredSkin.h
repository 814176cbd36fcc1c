#pragma once
// A skin as stored: the skin text and its decoded pictures, read from a skin archive (see
// SkinArchive.h). Skin data components take their skin from it.
//
// LoadFromCompressedFile checks everything before it replaces anything: a missing, damaged or
// incomplete file (a picture the text names that is absent or not a readable PNG) raises
// EspSkinError and leaves the skin held so far (the built-in one) in place.

#include "skin/TspSkinPicture.h"
#include "vcl/TComponent.h"

#include <vector>

class TspCompressedStoredSkin : public TComponent
{
public:
    explicit TspCompressedStoredSkin(TComponent* AOwner);

    void LoadFromCompressedFile(const String& FileName);
    // Writes the skin text and pictures; the text's "PICTURES" section names the pictures as
    // "picture0.png", "picture1.png", ... in list order.
    void SaveToCompressedFile(const String& FileName) const;

    // Sets the skin directly (a built-in skin, or one a tool has painted). The text's own
    // "PICTURES" section is replaced by the list given.
    void SetSkin(const String& SkinText, std::vector<TspSkinPicture> Pictures);

    bool Empty() const { return FSkinText.empty(); }
    // The file last loaded; the name given to the built-in skin otherwise.
    const String& FileName() const { return FFileName; }
    void SetFileName(const String& FileName) { FFileName = FileName; }
    const String& SkinText() const { return FSkinText; }
    const std::vector<TspSkinPicture>& Pictures() const { return FPictures; }

private:
    String FFileName;
    String FSkinText;
    std::vector<TspSkinPicture> FPictures;
};
