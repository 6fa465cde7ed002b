// The list window of a document's domains, sequences or generators ("Domains...", "Sequences...",
// "Generators..."): New..., Edit... and Delete, each one undo step of the document ("Create Domain",
// "Edit Sequence", "Delete Generator(s)" ...). The caller owns the window; it refers to the document.
#pragma once

#include "model/gui/frmEditorBase.h"

#include <QDialog>
#include <functional>

class QListWidget;
class TDbDesigner;
class TInterfaceObject;

enum class TModelObjectKind : std::uint8_t { Domains, Sequences, Generators };

class TfrmModelObjectList : public QDialog {
    Q_OBJECT
public:
    TfrmModelObjectList(TDbDesigner& Document, TModelObjectKind Kind, const TEditorOptions& Options,
                        QWidget* Parent);

    QListWidget& List() const { return *lvObjects; }
    // How the object editor runs and how questions are asked; exec() and a message box unless replaced.
    std::function<int(QDialog& Editor)> RunEditor;
    std::function<bool(const QString& Question)> Confirm;

    void NewObject();
    void EditObject();
    void DeleteObjects();

private:
    void Refill(const QString& Current = QString());
    QString Singular() const;
    std::vector<TInterfaceObject*> Objects() const;
    bool RunObjectEditor(TInterfaceObject& Object);

    TDbDesigner& FDocument;
    TModelObjectKind FKind;
    TEditorOptions FOptions;
    QListWidget* lvObjects;
};
