#pragma once
// An item of the trajectory catalogue: one trajectory (its nodes) and its preview picture, drawn
// into the view's large image list.

#include "catalogue/TStaticListItem.h"
#include "catalogue/TrajectoryNode.h"

#include <vector>

class TOverlayTrajectoryListItem : public TStaticListItem
{
public:
    explicit TOverlayTrajectoryListItem(TListItems* AOwner) : TStaticListItem(AOwner) {}

    std::vector<TrajectoryNode> nodes;

    // Copies the nodes; in a trajectory view, draws the preview and shows it. An item whose
    // preview is not drawn (fewer than two nodes, not the icon view, no large image list) shows
    // no picture rather than another item's.
    void SetTrajectory(const std::vector<TrajectoryNode>& Nodes);
    // Draws the path (grey, round dot at the start, arrowhead at the end) on a light picture of the
    // large image list's size and appends it to that list; false when nothing was drawn.
    bool PreparePreview();
    // Icon view: the item's picture centred; other views: small image 0.
    void DrawIcon(TCanvas* Canvas, const TRect& Rect) override;
};
