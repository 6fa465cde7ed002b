// The designer context of one document with its model properties, its listeners and the counted
// update brackets. Headless: a window that shows the document listens through TDesignerEvent.
#pragma once

#include "model/InterfaceObject.h"
#include "model/Model.h"

#include <functional>
#include <memory>
#include <vector>

// A listener that follows a designer (tool windows, the document window).
struct TDesignerEvent {
    std::function<void(TInterfaceControl*)> OnUpdate;
    std::function<void(TInterfaceControl*)> OnBeginUpdate;
    std::function<void(TInterfaceControl*)> OnEndUpdate;
    std::function<void(TInterfaceControl*)> OnSelectionChanged;
};

class TDesignerControl : public TInterfaceControl {
public:
    explicit TDesignerControl(const TSchemaRegistry& ARegistry);
    TDesignerControl();

    TModel* Model() const override { return FModel.get(); }
    // Makes the schema current; on success the model names it.
    bool SetSchema(const QString& AName) override;

    void RegisterEvent(TDesignerEvent* AEvent);
    void UnregisterEvent(TDesignerEvent* AEvent);
    void BeginUpdate();
    void EndUpdate(bool DoRepaint);
    bool Updating() const { return FUpdateCount > 0; }
    void SelectionChanged();
    // Asks for a repaint (outside update brackets); a window sets the hook.
    void InvalidateControl();
    std::function<void()> OnInvalidate;

    QString DefaultFontData() const { return FModel->FFontData; }
    TColor DefaultPageColor() const { return FModel->FPageColor; }
    bool DefaultObjectShadow() const { return FModel->FObjectShadow; }
    TColor DefaultObjectShadowColor() const { return FModel->FObjectShadowColor; }
    bool DefaultShowSchemaName() const { return FModel->FShowSchemaName; }

private:
    std::unique_ptr<TModel> FModel = std::make_unique<TModel>();
    std::vector<TDesignerEvent*> FDesignerEvents;
    int FUpdateCount = 0;
};

// Brackets a change of the designer; the repaint follows when the outermost bracket closes.
class TDesignerUpdate {
public:
    TDesignerUpdate(TDesignerControl& ADesigner, bool ARepaint = true)
        : FDesigner(ADesigner), FRepaint(ARepaint) {
        FDesigner.BeginUpdate();
    }
    ~TDesignerUpdate() { FDesigner.EndUpdate(FRepaint); }
    TDesignerUpdate(const TDesignerUpdate&) = delete;
    TDesignerUpdate& operator=(const TDesignerUpdate&) = delete;

private:
    TDesignerControl& FDesigner;
    bool FRepaint;
};
