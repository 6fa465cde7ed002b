// Orthogonal routes around boxes: the path with the fewest bends and the shortest length from a side of
// one box to a side of another over lines that keep a margin from every other box. Pure geometry; the
// canvas uses it for the relationship lines that a moved or grown box would otherwise cover.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

// What else a route weighs besides its length and bends.
struct TRouteContext {
    // The routes of other lines: crossing one costs as much as a long detour, running along one more, so
    // that a route takes the lane beside another line rather than its track.
    std::vector<std::vector<QPoint>> Others;
    int CrossingCost = 240; // in pixels of line; running along another line weighs twice as much
    // Where the line ends now on the two boxes' sides; a route that keeps these ends costs a little less
    // than one that starts or ends at the middle of a side.
    std::optional<QPoint> FromEnd, ToEnd;
};

// The route from the edge of From to the edge of To past Obstacles (which exclude the two boxes); none
// when the boxes overlap or no way is found within the area around them.
std::optional<std::vector<QPoint>> RouteAround(const QRect& From, const QRect& To,
                                               const std::vector<QRect>& Obstacles,
                                               const TRouteContext& Context = {});

// The area a route between From and To may use: obstacles and other lines outside it do not matter.
QRect RouteArea(const QRect& From, const QRect& To);

// Some segment of Route passes through the inside of Box.
bool RouteEntersBox(const std::vector<QPoint>& Route, const QRect& Box);
