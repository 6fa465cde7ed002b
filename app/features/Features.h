// The features of the main window, in the order they add their commands (the order of the entries
// that share a menu place).
#pragma once

#include "app/MainFeature.h"

#include <memory>
#include <vector>

class TfrmMain;

std::vector<std::unique_ptr<TMainFeature>> MakeFeatures(TfrmMain& Main);
