// The checks tests' model document (ModelBuilder.h) and what their writers found.
#pragma once

#include "ModelBuilder.h"
#include "TestUtils.h"
#include "checks/Validate.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

// "ID NUMBER" for each line of a writer, in order.
inline std::vector<std::pair<QString, int>> Findings(const TWriterObject& Writer) {
    std::vector<std::pair<QString, int>> lines;
    for (const TWriterItem& item : Writer.Items())
        lines.emplace_back(item.ID, item.MessageID);
    return lines;
}

inline bool HasFinding(const TWriterObject& Writer, const QString& ID, int Message) {
    for (const TWriterItem& item : Writer.Items())
        if (item.ID == ID && item.MessageID == Message) return true;
    return false;
}
