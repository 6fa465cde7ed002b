// The layout and style commands: View > Style Manager... (F4) over the program's style schemas, and
// Edit > Align..., Align to Grid, Resize..., Auto Size, Auto Layout... and Straighten Bezier over the
// selection of the page shown.
#pragma once

#include "app/MainFeature.h"

class TfrmMain;

class TLayoutFeature : public TMainFeature {
public:
    explicit TLayoutFeature(TfrmMain& Main);
    void Refresh(TfrmDesigner* Current) override;

private:
    TfrmMain& FMain;
};
