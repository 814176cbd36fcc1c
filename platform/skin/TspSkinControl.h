#pragma once
// Base of the skinned windowed controls: a control that takes its look from the record named
// SkinDataName in the skin SkinData. It keeps the record's position in the skin's control list
// (FIndex, -1 without a usable record), looks it up again whenever the skin changes and redraws.
// A record of another kind under the name counts as no record.

#include "skin/TspSkinDataLink.h"
#include "vcl/TCustomControl.h"

class TspSkinData;
class TspDataSkinControl;

class TspSkinControl : public TCustomControl
{
public:
    explicit TspSkinControl(TComponent* AOwner);
    ~TspSkinControl() override;

    TspSkinData* SkinData() const { return FSkinLink.SkinData(); }
    virtual void SetSkinData(TspSkinData* Value);
    const String& SkinDataName() const { return FSkinDataName; }
    virtual void SetSkinDataName(const String& Value);
    // The name of the skin area the control stands for (empty: none). Stored for the window that
    // places its controls on the skin's areas; the control itself does not move by it.
    const String& AreaName() const { return FAreaName; }
    void SetAreaName(const String& Value) { FAreaName = Value; }

    // The position of the control's record in the skin, -1 when none is used.
    int SkinIndex() const { return FIndex; }
    // The record the control draws from (null when none), of the asked kind or null.
    TspDataSkinControl* SkinRecord() const;
    template <class T>
    T* SkinRecordAs() const
    {
        return dynamic_cast<T*>(SkinRecord());
    }
    // True when the control draws from its skin: a skin that is loaded and a record of its kind.
    bool Skinned() const;

    // The skin has changed: look the record up again, fit the size and redraw.
    virtual void ChangeSkinData();
    // The skin is about to change: the record index is no longer valid.
    virtual void BeforeChangeSkinData();

protected:
    // Looks the record up (sets FIndex).
    virtual void GetSkinData();
    // Whether a record fits this control's kind.
    virtual bool IsRecordOfKind(const TspDataSkinControl* Record) const;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    String FSkinDataName;
    String FAreaName;
    int FIndex = -1;

private:
    TspSkinDataLink FSkinLink;
};
