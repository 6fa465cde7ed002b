// Model > HTML Report...: the model is saved (or the user agrees to a report of the version saved
// last), the report settings file gets the model, the output and the template folder, and the report
// generator entiva-report starts beside this program without being waited for.
#pragma once

#include "app/MainFeature.h"

class TfrmMain;

class TReportFeature : public TMainFeature {
public:
    explicit TReportFeature(TfrmMain& Main);

private:
    void HtmlReport();

    TfrmMain& FMain;
};
