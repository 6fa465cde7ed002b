// The list window of a document's domains, sequences or generators ("Domains...", "Sequences...",
// "Generators..."): New..., Edit..., Delete and Paste, each one undo step of the document ("Create
// Domain", "Edit Sequence", "Delete Generator(s)", "Paste domain(s)" ...), Copy into the program's
// own slot of the kind, and the usage list. The caller owns the window; it refers to the document.
#pragma once

#include "model/gui/frmEditorBase.h"

#include <QDialog>
#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class TDbDesigner;
class TInterfaceObject;
class TWriterObject;
enum class TClipboardSlot;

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
    std::function<void(const QString& Message)> ShowMessage;
    // Where result lists go (usage, translation messages of a paste); the document's result panel.
    std::function<void(std::unique_ptr<TWriterObject> Result)> ShowResult;

    // Makes the object of that name the only selected one; false when there is none.
    bool SetCurrent(const QString& Name);
    void NewObject();
    void EditObject();
    void DeleteObjects();
    // The selected objects into the kind's slot; the selection is cleared.
    void CopyObjects();
    // The slot's objects into the model; domains of another database system are translated.
    void PasteObjects();
    // The tables' columns of the current domain, or the triggers drawing from the current counter.
    void ShowUsage();
    QPushButton& PasteButton() const { return *btnPaste; }

private:
    void Refill(const QString& Current = QString());
    QString Singular() const;
    TClipboardSlot Slot() const;
    std::vector<TInterfaceObject*> Objects() const;
    TInterfaceObject* Current() const;
    bool RunObjectEditor(TInterfaceObject& Object);

    TDbDesigner& FDocument;
    TModelObjectKind FKind;
    TEditorOptions FOptions;
    QListWidget* lvObjects;
    QPushButton* btnPaste = nullptr;
};
