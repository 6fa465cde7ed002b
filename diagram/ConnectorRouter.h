// Orthogonal routes around boxes: the path with the fewest bends and the shortest length from a side of
// one box to a side of another over lines that keep a margin from every other box. Pure geometry; the
// canvas uses it for the relationship lines that a moved or grown box would otherwise cover.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

// The route from the edge of From to the edge of To past Obstacles (which exclude the two boxes); none
// when the boxes overlap or no way is found within the area around them.
std::optional<std::vector<QPoint>> RouteAround(const QRect& From, const QRect& To,
                                               const std::vector<QRect>& Obstacles);

// Some segment of Route passes through the inside of Box.
bool RouteEntersBox(const std::vector<QPoint>& Route, const QRect& Box);
