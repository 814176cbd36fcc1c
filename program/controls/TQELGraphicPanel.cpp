/*
 * Hands the panel's class and its name to the component registry.
 */
#include "controls/TQELGraphicPanel.h"

#include "vcl/ComponentClasses.h"

namespace Qelgraphicpanel
{
void Register()
{
    RegisterComponents("QELComponents", {ComponentClassOf<TQELGraphicPanel>("TQELGraphicPanel")});
}
} // namespace Qelgraphicpanel
