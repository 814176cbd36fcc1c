#pragma once
// A node of an overlay trajectory: a chain of cubic Bezier segments in coordinates relative to the
// preview picture (0..1 inside it; other values lie outside), with a scale, a time and an angle
// per node. The segment from node i-1 to node i runs from point i-1 over controlOut i-1 and
// controlIn i to point i.

struct TrajectoryPoint
{
    double x = 0;
    double y = 0;
};

struct TrajectoryNode
{
    TrajectoryPoint point;
    TrajectoryPoint controlIn;
    TrajectoryPoint controlOut;
    double scale = 1.0;
    double time = 0.0;
    double angle = 0.0;
};
