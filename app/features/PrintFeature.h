// File > Print... (Ctrl+P): the Print Preview of the page shown (diagram/gui), whose check boxes are
// kept in the configuration and its bounds in Forms.wfx.
#pragma once

#include "app/MainFeature.h"

class TfrmMain;

class TPrintFeature : public TMainFeature {
public:
    explicit TPrintFeature(TfrmMain& Main);

private:
    void Print();

    TfrmMain& FMain;
};
