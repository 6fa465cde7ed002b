// File > Import / Export: the CSV Import and CSV Export windows over the active document. The last
// file used is kept in the configuration (IMPORT_EXPORT / csv_filename) for the next file dialog.
#pragma once

#include "ui/WindowPrompts.h"

#include <functional>

class QDialog;
class QWidget;
class TConfig;
class TfrmDesigner;

struct TCsvCommandContext {
    QWidget* Parent = nullptr;
    TConfig* Config = nullptr;
    TWindowPrompts Prompts;
    std::function<int(QDialog& Window)> ExecModal;
};

void ExecuteCsvExport(const TCsvCommandContext& Context, TfrmDesigner& Designer);
void ExecuteCsvImport(const TCsvCommandContext& Context, TfrmDesigner& Designer);
