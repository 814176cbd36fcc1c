#pragma once
// The timeline items' fixture: a plain skinned control on a headless form as the container, a
// parameter record whose queries are linear (pixel = position x 10, so pixel 127 is position
// 12.7), a ruler of positions 0..100, and helpers that make lines and clips and paint items into
// a bitmap.

#include "controls/SkinDataKinds.h"
#include "gdi/GdiPlus.h"
#include "platform/vcl/ControlTestSupport.h"
#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELLine3.h"
#include "timeline/TQELTimeLineParam3.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace timeline_tests
{
// A press or move without keys held.
inline const TShiftState NoShift;

// What the ruler answers.
struct TScale
{
    double ViewStart = 0, ViewEnd = 100, Min = 0, Max = 100, MinCursor = -1, MaxCursor = -1, Align = 0;
};

class TimelineFixture : public ::testing::Test
{
protected:
    TimelineFixture()
    {
        RegisterQELSkinDataKinds();
        Container = new TspSkinCustomControl(Form.Form());
        Container->SetParent(Form.Form());
        Container->SetBounds(0, 0, 400, 300);
        Param.Container = Container;
        Param.GetParentParametr = [this](TQELTLIntParam3 Kind, double V) { return Query(Kind, V); };
        Form.Show();
    }

    double Query(TQELTLIntParam3 Kind, double V) const
    {
        switch (Kind)
        {
        case ipPosToPixel:
        case ipLenToPixel:
            return V * 10;
        case ipPixelToPos:
        case ipPixelToLen:
            return V / 10;
        case ipScaleValue:
            switch (static_cast<int>(V))
            {
            case 0:
                return Scale.ViewStart;
            case 1:
                return Scale.ViewEnd;
            case 4:
                return Scale.Min;
            case 5:
                return Scale.Max;
            case 9:
                return Scale.MinCursor;
            case 10:
                return Scale.MaxCursor;
            default:
                return -1;
            }
        case ipCommand:
            return V == 7 ? Scale.Align : 0;
        default:
            return -1;
        }
    }

    // A line with the shared record over container rows Top .. Top + H.
    std::unique_ptr<TQELLine3> MakeLine(int Top = 0, int H = 60)
    {
        auto Line = std::make_unique<TQELLine3>();
        Line->Param = &Param;
        Line->SetDrawRect(TRect(0, Top, 400, Top + H), false);
        return Line;
    }

    // A clip of Line from S to E (ruler positions).
    static TQELSelection3* AddClip(TQELLine3& Line, double S, double E)
    {
        TQELSelection3* Clip = Line.AddSelection();
        Clip->SetPos(S, E);
        return Clip;
    }

    // A white bitmap of W x H and its graphics, for items to paint into.
    struct TTarget
    {
        TTarget(int W, int H) : Bitmap(W, H), Graphics(Bitmap.Canvas()->Handle())
        {
            Bitmap.Canvas()->Brush()->SetColor(clWhite);
            Bitmap.Canvas()->FillRect(TRect(0, 0, W, H));
        }
        // The colour at (X, Y) as 0x00BBGGRR.
        TColor At(int X, int Y) { return Bitmap.Canvas()->Pixels(X, Y); }
        TBitmap Bitmap;
        Gdiplus::Graphics Graphics;
    };

    control_tests::FormFixture Form{400, 300};
    TspSkinCustomControl* Container = nullptr;
    TQELTimeLineParam3 Param;
    TScale Scale;
};
} // namespace timeline_tests
