#pragma once
// Root of every skin record: one named section of the skin text that describes how one kind of
// control is drawn. The record's name (IDName) is the section's name. "pictureindex",
// "maskpictureindex" and "cursorindex" index the skin's picture and cursor lists (-1: none);
// "skinrect" is the control's picture inside that skin picture.

#include "skin/SkinTypes.h"
#include "vcl/TObject.h"
#include "win/WinTypes.h"

class TCustomIniFile;

class TspDataSkinControl : public TObject
{
public:
    explicit TspDataSkinControl(const String& AIDName);

    // Reads the record from the section IDName; every missing key gives its default.
    virtual void LoadFromFile(TCustomIniFile* IniFile);
    // Erases the section IDName and writes every key the record knows into it.
    virtual void SaveToFile(TCustomIniFile* IniFile);

    const String IDName;

    int PictureIndex = -1;
    int MaskPictureIndex = -1;
    int CursorIndex = -1;
    RECT SkinRect{};
};
