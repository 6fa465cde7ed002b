// The model-wide commands: View > Search..., Model > Validate and Translate / Duplicate..., and the
// Tools entries Rename Objects, Datatype Conversion, Datatype Repository, Database Translation Editor,
// Template Manager and Database Schema Editor (the program schemora). Results go to the document's
// result panel; the windows themselves live in checks/gui and dbms/gui.
#pragma once

#include "app/MainFeature.h"

class TfrmMain;

class TChecksFeature : public TMainFeature {
public:
    explicit TChecksFeature(TfrmMain& Main);

private:
    void Search();
    void Translate();
    void SchemaEditor();

    TfrmMain& FMain;
};
