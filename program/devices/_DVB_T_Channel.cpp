/*
 * Narrows copying to DVB-T sources; storing and matching remain those of the digital record.
 */
#include "devices/_DVB_T_Channel.h"

bool _DVB_T_Channel::Assign(const _tagChannel* source)
{
    const auto* terrestrial = dynamic_cast<const _DVB_T_Channel*>(source);
    if (!terrestrial)
        return false;
    AssignDigital(*terrestrial);
    return true;
}
