#pragma once
// An icon list of motion paths for an overlay picture. Item 0 has no path, item 1 is the built-in
// straight line; further items are loaded from the presets file of the higher version among
// LoadPresetPath and SavePresetPath, and the items from 2 on can be saved to SavePresetPath. Each
// path gets a preview picture in the large image list.
//
// Presets file: <items version="1"> with one element per trajectory carrying the texts
// "trajectory" (six numbers a node: controlIn, point, controlOut), "scale", "angle" and "time" (one
// number a node). Numbers are read and written in the C locale whatever the process's locale.
// Save replaces the file atomically (a failed write leaves the old one); a save file that Load
// found damaged (read, but not well-formed) is kept as "<name>.damaged" by the next Save, or as
// "<name>.damaged-2", ... when a copy kept before has that name. A save file that Load could not
// read (no access, a folder or pipe in its place) is not damaged: it is left as it is and Save
// refuses to write over it. Why a load or save failed (file, line, the parser's reason or the
// system's error) goes to standard error.

#include "catalogue/TStaticListView.h"
#include "catalogue/TrajectoryNode.h"
#include "vcl/System.h"

#include <string>
#include <vector>

class TOverlayTrajectoryListItem;

class TOverlayTrajectoryListView : public TStaticListView
{
public:
    explicit TOverlayTrajectoryListView(TComponent* AOwner);

    const String& LoadPresetPath() const { return FLoadPresetPath; }
    void SetLoadPresetPath(const String& Value) { FLoadPresetPath = Value; }
    const String& SavePresetPath() const { return FSavePresetPath; }
    void SetSavePresetPath(const String& Value) { FSavePresetPath = Value; }

    // The two built-in items only (picture 0 of LargeImages kept for item 0; works without
    // LargeImages).
    void Init();
    // Init, then the trajectories of the file with the higher version (the save file at equal
    // versions); false when neither file loads.
    bool Load();
    // Items from 2 on to SavePresetPath; false when nothing was written (the old file unchanged).
    bool Save();
    TOverlayTrajectoryListItem* AddItem(std::vector<TrajectoryNode> Nodes);
    // The nodes from the four texts of a presets element; false (Nodes empty) for fewer than two.
    bool parseData(std::vector<TrajectoryNode>& Nodes, const String& Trajectory, const String& Time,
                   const String& Scale, const String& Angle);

    // The text Save writes for the items from 2 on.
    std::string PresetsText() const;

protected:
    TListItem* CreateListItem() override;

private:
    String FLoadPresetPath;
    String FSavePresetPath;
    // The save file that the last Load read but could not parse; Save keeps it aside.
    std::string FDamagedSaveFile;
    // The save file that the last Load could not read; Save leaves it alone and writes nothing.
    std::string FUnreadableSaveFile;
};

namespace Overlaytrajectorylistview
{
void Register();
}
