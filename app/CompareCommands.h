// "Compare with Database..." (Database menu) and "Version Control..." (File menu) over the active
// document: the database read through the reverse-engineering wizard into a model of its own and
// compared as entiva-cli compare --connect compares, and the version archive beside the model file.
#pragma once

#include "ui/WindowPrompts.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;
class TfrmDesigner;
class TSchemaRegistry;
struct TReverseEngineeringConfig;

struct TCompareCommandContext {
    QWidget* Parent = nullptr;
    const TSchemaRegistry* Registry = nullptr;
    TWindowPrompts Prompts;
    QString ScriptFolder;
    std::function<int(QDialog& Window)> ExecModal;
    // Runs a script on the document's database (the DDL Viewer's Execute SQL).
    std::function<void(const QString& Script)> RunScript;
};

// Options: the reverse-engineering choices the wizard starts from (they are not stored back: the
// comparison reads trigger and routine texts with their ends, as the model writes them).
void CompareWithDatabase(const TCompareCommandContext& Context, TfrmDesigner& Designer,
                         const TReverseEngineeringConfig& Options);
void ExecuteVersionControl(const TCompareCommandContext& Context, TfrmDesigner& Designer);
