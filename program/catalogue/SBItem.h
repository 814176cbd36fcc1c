#pragma once
// One cell of a storyboard: a picture frame and the transition to the next frame, owned by the
// item. Which part of an item a point or an event refers to is an SBItemType.

#include <cstdint>

class SBFrame;
class SBTransition;

enum SBItemType : std::uint8_t
{
    sbiFrame = 0,      // the frame, including the caption band under it
    sbiTransition = 1, // the transition
    sbiNone = 2,       // no item part
};

class SBItem
{
public:
    SBItem();
    ~SBItem();
    SBItem(const SBItem&) = delete;
    SBItem& operator=(const SBItem&) = delete;

    SBFrame* Frame;
    SBTransition* Transition;
};
