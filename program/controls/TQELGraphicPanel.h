#pragma once
// The graphic panel as the windows place it: TQELCustomGraphicPanel with its properties and events
// published (nothing added).

#include "controls/TQELCustomGraphicPanel.h"

class TQELGraphicPanel : public TQELCustomGraphicPanel
{
public:
    using TQELCustomGraphicPanel::TQELCustomGraphicPanel;
};

namespace Qelgraphicpanel
{
// Puts the graphic panel on the palette page "QELComponents".
void Register();
} // namespace Qelgraphicpanel
