// The commands between a model and databases: Execute SQL (the SQL console on the document's
// connection, made first when there is none), Reverse Engineering, Compare with Database, Generate
// Database (the script of a page, shown in the DDL Viewer), Table SQL, the Query Designer, Version
// Control, CSV import and export, and Create SQLite database. The windows live in sqlgen/gui,
// console/gui, reverse/gui, compare/gui, exchange/gui, query/gui and database/gui.
#pragma once

#include "app/MainFeature.h"

class TfrmMain;

class TDatabaseFeature : public TMainFeature {
public:
    explicit TDatabaseFeature(TfrmMain& Main);
    void Refresh(TfrmDesigner* Current) override;

private:
    void ReverseEngineering();
    void GenerateDatabase();
    void TableSQL();
    void QueryDesigner();

    TfrmMain& FMain;
};
