// "Model Properties...": the model properties dialog over the active document, its script buttons
// opening the model script editor, and OK as the undo step "Change model properties"; ticking
// "Default model properties" also makes them the configuration's defaults for new documents.
#pragma once

class QWidget;
class TConfig;
class TDbDesigner;
class TModel;
class TfrmModelProperties;

void ExecuteModelProperties(QWidget* Parent, TDbDesigner& Document, TConfig& Config);
// What OK does; raises EntivaError when the defaults cannot be saved (the document's change stands).
void ApplyModelProperties(const TfrmModelProperties& Dialog, TDbDesigner& Document, TConfig& Config);
// Model as the configuration's default model properties, without its create script texts; saved.
void StoreDefaultModel(const TModel& Model, TConfig& Config);
