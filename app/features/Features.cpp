/*
 * Builds the main window's features in a fixed order; each adds its commands in its constructor,
 * so this order sets the order of the entries that share a menu place.
 */
#include "Features.h"

#include "ChecksFeature.h"
#include "DatabaseFeature.h"
#include "LayoutFeature.h"
#include "PrintFeature.h"
#include "ReportFeature.h"

std::vector<std::unique_ptr<TMainFeature>> MakeFeatures(TfrmMain& Main) {
    std::vector<std::unique_ptr<TMainFeature>> features;
    features.push_back(std::make_unique<TLayoutFeature>(Main));
    features.push_back(std::make_unique<TPrintFeature>(Main)); // File: Print before Version Control
    features.push_back(std::make_unique<TChecksFeature>(Main));
    features.push_back(std::make_unique<TDatabaseFeature>(Main));
    features.push_back(std::make_unique<TReportFeature>(Main));
    return features;
}
