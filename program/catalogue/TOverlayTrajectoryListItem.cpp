/*
 * Stores a trajectory and renders it with GDI+ into a bitmap that is appended to the view's large
 * image list. SetTrajectory keeps the index of that picture as the item's image index, and
 * DrawIcon uses it in the icon view. Only the preview depends on the view; the nodes are stored in
 * any case.
 */
#include "catalogue/TOverlayTrajectoryListItem.h"

#include "catalogue/TOverlayTrajectoryListView.h"
#include "gdi/GdiPlus.h"
#include "vcl/TBitmap.h"
#include "vcl/TCustomImageList.h"

#include <memory>

void TOverlayTrajectoryListItem::SetTrajectory(const std::vector<TrajectoryNode>& Nodes)
{
    // Copied first, because PreparePreview reads the member and not the argument.
    nodes.assign(Nodes.begin(), Nodes.end());
    if (!dynamic_cast<TOverlayTrajectoryListView*>(ListView()))
        return;
    TCustomImageList* Large = ListView()->LargeImages();
    // PreparePreview must run before Count is read: it appends the picture, which makes the last
    // index this item's own.
    SetImageIndex(PreparePreview() && Large ? Large->Count() - 1 : -1);
}

bool TOverlayTrajectoryListItem::PreparePreview()
{
    auto* View = dynamic_cast<TOverlayTrajectoryListView*>(ListView());
    if (!View || View->ViewStyle() != vsIcon || !View->LargeImages() || nodes.size() < 2)
        return false;
    TCustomImageList* Large = View->LargeImages();
    const int W = Large->Width(), H = Large->Height();
    using namespace Gdiplus;
    Bitmap Picture(W, H, PixelFormat32bppARGB);
    Graphics G(&Picture);
    G.SetSmoothingMode(SmoothingModeHighQuality);
    SolidBrush Back(Color(255, 229, 229, 229));
    G.FillRectangle(&Back, Gdiplus::Rect(0, 0, W - 1, H - 1));

    Pen Line(Color(255, 75, 75, 75), 3.0f);
    Line.SetLineJoin(LineJoinRound);
    Line.SetStartCap(LineCapRoundAnchor);
    GraphicsPath Head;
    // Cap points are in units of the pen width, so with the 3 pixel pen the base of the arrowhead,
    // 4 units, is 12 pixels wide.
    const PointF Arrow[] = {PointF(0, 1), PointF(-2, -2), PointF(2, -2)};
    Head.AddPolygon(Arrow, 3);
    CustomLineCap Cap(&Head, nullptr, LineCapFlat, 0);
    Line.SetCustomEndCap(&Cap);

    // Node coordinates are fractions of the picture: x 0.5 at a width of 80 is pixel 40.
    auto At = [W, H](const TrajectoryPoint& P) {
        return PointF(static_cast<REAL>(P.x * W), static_cast<REAL>(P.y * H));
    };
    auto AddSegment = [&](GraphicsPath& Path, std::size_t i) {
        // Segment i needs i of at least 1. The controlIn of the first node and the controlOut of
        // the last are not used.
        Path.AddBezier(At(nodes[i - 1].point), At(nodes[i - 1].controlOut), At(nodes[i].controlIn), At(nodes[i].point));
    };
    GraphicsPath Path;
    for (std::size_t i = 1; i < nodes.size(); ++i)
        AddSegment(Path, i);
    // All segments are drawn as one path, so the dot and the arrowhead appear only at its two
    // ends.
    G.DrawPath(&Line, &Path);

    auto Inside = [W, H](const TrajectoryPoint& P) { return P.x * W > 0 && P.x * W < W && P.y * H > 0 && P.y * H < H; };
    const TrajectoryPoint& Last = nodes.back().point;
    if (Last.x * W > W || Last.x * W < 0 || Last.y * H > H || Last.y * H < 0)
    {
        // The arrowhead left the picture: draw it again at the last node inside it.
        for (std::size_t i = nodes.size() - 1; i-- > 0;)
        {
            // The search starts at the last node but one and goes back: with four nodes it tries
            // 2, 1, 0. A node exactly on the border does not count as inside.
            if (!Inside(nodes[i].point))
                continue;
            // Node 0 has no segment leading to it, so no second arrowhead is drawn there.
            if (i > 0)
            {
                // Without this the redrawn segment would put another round dot in the middle of
                // the path.
                Line.SetStartCap(LineCapNoAnchor);
                GraphicsPath Segment;
                AddSegment(Segment, i);
                G.DrawPath(&Line, &Segment);
            }
            break;
        }
    }

    HBITMAP Handle = nullptr;
    if (Picture.GetHBITMAP(Color(255, 0, 0, 0), &Handle) != Ok || !Handle)
        return false;
    TBitmap Result;
    Result.SetHandle(Handle);
    Large->Add(&Result, nullptr);
    return true;
}

void TOverlayTrajectoryListItem::DrawIcon(TCanvas* Canvas, const TRect& Rect)
{
    auto* View = dynamic_cast<TOverlayTrajectoryListView*>(ListView());
    if (!View)
        return;
    if (View->ViewStyle() == vsIcon)
    {
        if (TCustomImageList* Large = View->LargeImages())
            Large->Draw(Canvas, (Rect.left + Rect.right - Large->Width()) / 2,
                        (Rect.top + Rect.bottom - Large->Height()) / 2, ImageIndex(), true);
        return;
    }
    if (TCustomImageList* Small = View->SmallImages(); Small && Small->Count() > 0)
        Small->Draw(Canvas, Rect.left, Rect.top, 0, true);
}
