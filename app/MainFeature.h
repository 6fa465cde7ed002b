// A feature of the design program's main window (app/features/): it adds its commands to the window,
// each with the place of the menus it appears in, when it is made, and keeps what it needs to run
// them. The window owns its features, lays out each menu place's entries in the order the features
// added them, and asks every feature to refresh its commands when the current document or its state
// changes. A new command is one call in its feature, not an edit of the main window.
#pragma once

#include <cstdint>

class TfrmDesigner;

// Where in the menus a feature's command appears; None for a command reached by its keys, a toolbar
// or a context menu only. The main window fixes the order of the places.
enum class TMenuPlace : std::uint8_t {
    None,
    FileOutput,       // File, after Save as Image
    FileExchange,     // File > Import / Export
    EditLayout,       // Edit, after the clipboard commands
    ViewSearch,       // View, before the page list
    ViewTools,        // View, last
    ModelQuery,       // Model, after the object lists
    ModelChecks,      // Model, after the query designer
    ModelReport,      // Model, before the properties
    DatabaseRun,      // Database, after Connect
    DatabaseGenerate, // Database, last
    ToolsEditors,     // Tools, after Options
    ToolsDatabase,    // Tools, last
};

class TMainFeature {
public:
    virtual ~TMainFeature() = default;
    // The enabled and checked state of the feature's commands for the current document (none).
    virtual void Refresh(TfrmDesigner* Current) { (void)Current; }
};
