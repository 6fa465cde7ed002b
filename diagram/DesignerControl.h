// The designer context of one document with its model properties, the counted update brackets and the
// notifications that views (canvas, object browser, editors) subscribe to as Qt signals; a view that
// goes away is disconnected by Qt. Headless: no window is needed.
#pragma once

#include "model/InterfaceObject.h"
#include "model/Model.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

// What a change touched: the objects that an edit, undo or redo of named objects changed (a drawing and its
// data share the identifier), or everything (Whole: a load, an edit of a page or of the whole document).
// Added and removed objects always come as Whole, since only edits of the whole document add or remove.
struct TContentChange {
    bool Whole = true;
    std::vector<std::int64_t> Changed;
};

class TDesignerControl : public QObject, public TInterfaceControl {
    Q_OBJECT
public:
    explicit TDesignerControl(const TSchemaRegistry& ARegistry);
    TDesignerControl();

    TModel* Model() const override { return FModel.get(); }
    // Makes the schema current; on success the model names it.
    bool SetSchema(const QString& AName) override;

    void BeginUpdate();
    // Closing the outermost bracket repaints when asked, and tells the views once about a change
    // noted inside it.
    void EndUpdate(bool DoRepaint);
    bool Updating() const { return FUpdateCount > 0; }
    void SelectionChanged();
    // Asks for a repaint (outside update brackets).
    void InvalidateControl();
    // The document's content changed: the views hear of it once, when the outermost bracket closes.
    void NoteChange();
    // Only these objects changed (unless something else changes in the same bracket).
    void NoteChange(const std::vector<std::int64_t>& Changed);

    QString DefaultFontData() const { return FModel->FFontData; }
    TColor DefaultPageColor() const { return FModel->FPageColor; }
    bool DefaultObjectShadow() const { return FModel->FObjectShadow; }
    TColor DefaultObjectShadowColor() const { return FModel->FObjectShadowColor; }
    bool DefaultShowSchemaName() const { return FModel->FShowSchemaName; }

Q_SIGNALS:
    void updateBegun();
    void updateEnded();
    void invalidated();
    void selectionChanged();
    // An edit was committed, an action undone, or the document loaded anew: contentChanged says what,
    // changed follows it.
    void contentChanged(const TContentChange& Change);
    void changed();
    void modifiedChanged(bool Modified);

private:
    std::unique_ptr<TModel> FModel = std::make_unique<TModel>();
    void EmitChange();

    int FUpdateCount = 0;
    bool FChangePending = false;
    TContentChange FChange;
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
