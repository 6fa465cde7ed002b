// One change of a document: the only way an edit reaches it. Opening takes the undo snapshot (the
// whole document with the page shown) inside an update bracket. Commit keeps the snapshot as the
// action's undo step, marks the document modified, recomputes the boxes and tells the views once.
// Leaving the scope without Commit (an exception, an early return) puts the snapshot back, so a
// failed edit leaves the document as it was; Discard says instead that nothing changed. An edit opened
// while another is open joins it: only the outermost one keeps a snapshot.
//
// An edit that changes only objects it can name up front (an editor's object with what it reaches, a
// move, an alignment or a restyling of drawings with the lines that join them) says so with
// TEditScope::Objects and hands each object to the document's WillChange before changing it: the step
// keeps those objects' texts alone, puts them back into the same objects (windows keep their pointers
// across undo and redo), and only their boxes are measured again: on a model of thousands of tables the
// difference between a pause and none. Whatever reaches further calls Widen
// first, which keeps the whole document from then on; an inner edit of the whole document widens by
// itself. Undo puts the wide snapshot back, then the objects.
//
// An edit of the whole document tells the document's BoxesResized of the boxes of the page shown that
// it made larger or smaller, before the views hear of the change.
#pragma once

#include "DesignerControl.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <cstdint>
#include <unordered_map>

class TDbDesigner;

enum class TEditScope : std::uint8_t { Document, Objects };

class TDocumentEdit {
public:
    TDocumentEdit(TDbDesigner& ADocument, const QString& ACaption, TEditScope AScope = TEditScope::Document);
    ~TDocumentEdit();
    TDocumentEdit(const TDocumentEdit&) = delete;
    TDocumentEdit& operator=(const TDocumentEdit&) = delete;

    void Commit();
    // Nothing changed after all: no undo step, nothing restored.
    void Discard();
    // An edit of TEditScope::Objects is about to change more than the objects handed to WillChange.
    void Widen();

private:
    void TellResizedBoxes();
    void RollBack();

    TDbDesigner& FDocument;
    TDesignerUpdate FUpdate;
    bool FOutermost;
    bool FOpen = true;
    TEditScope FScope;
    QString FCaption;
    QString FSnapshot;
    int FPageID = 0;
    QDateTime FDateModified;                           // the model's, when the edit opened
    std::unordered_map<std::int64_t, QSize> FBoxSizes; // of the page shown, when the edit opened
};
