#pragma once
// A label on its parent's background whose font comes from a "stdlabel" record of the skin
// (SkinDataName "stdlabel" by default): name, height, styles and colour. Without the record (or
// with UseSkinFont off) it shows DefaultFont, in the skin's text colour when it lies on the skin's
// face.

#include "skin/TspSkinDataLink.h"
#include "vcl/TLabel.h"

#include <memory>

class TspSkinData;
class TspDataSkinStdLabelControl;

class TspSkinStdLabel : public TLabel
{
public:
    explicit TspSkinStdLabel(TComponent* AOwner);
    ~TspSkinStdLabel() override;

    TspSkinData* SkinData() const { return FSkinLink.SkinData(); }
    void SetSkinData(TspSkinData* Value);
    const String& SkinDataName() const { return FSkinDataName; }
    void SetSkinDataName(const String& Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value);
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);

    int SkinIndex() const { return FIndex; }
    // The record in use, null without one.
    TspDataSkinStdLabelControl* SkinRecord() const;

    void ChangeSkinData();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // A parent that takes the skin's face colour (or gives it up) changes the default colour.
    void CMParentColorChanged(TMessage& Message) override;

private:
    void GetSkinData();
    void ApplyFont();

    TspSkinDataLink FSkinLink;
    String FSkinDataName = "stdlabel";
    int FIndex = -1;
    bool FUseSkinFont = true;
    std::unique_ptr<TFont> FDefaultFont;
};
