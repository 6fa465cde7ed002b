// Checks on orthogonal routes shared by the layout and canvas tests.
#pragma once

#include <QPoint>
#include <algorithm>
#include <vector>

// The length along which two routes share a track (run on top of each other).
inline int SharedTrack(const std::vector<QPoint>& A, const std::vector<QPoint>& B) {
    int shared = 0;
    for (size_t i = 0; i + 1 < A.size(); ++i)
        for (size_t j = 0; j + 1 < B.size(); ++j) {
            const QPoint a1 = A[i], a2 = A[i + 1], b1 = B[j], b2 = B[j + 1];
            if (a1.x() == a2.x() && b1.x() == b2.x() && a1.x() == b1.x())
                shared += std::max(0, std::min(std::max(a1.y(), a2.y()), std::max(b1.y(), b2.y())) -
                                          std::max(std::min(a1.y(), a2.y()), std::min(b1.y(), b2.y())));
            if (a1.y() == a2.y() && b1.y() == b2.y() && a1.y() == b1.y())
                shared += std::max(0, std::min(std::max(a1.x(), a2.x()), std::max(b1.x(), b2.x())) -
                                          std::max(std::min(a1.x(), a2.x()), std::min(b1.x(), b2.x())));
        }
    return shared;
}
