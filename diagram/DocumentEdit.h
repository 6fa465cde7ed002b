// One change of a document: the only way an edit reaches it. Opening takes the undo snapshot (the
// whole document with the page shown) inside an update bracket. Commit keeps the snapshot as the
// action's undo step, marks the document modified, recomputes the boxes and tells the views once.
// Leaving the scope without Commit (an exception, an early return) puts the snapshot back, so a
// failed edit leaves the document as it was; Discard says instead that nothing changed. An edit opened
// while another is open joins it: only the outermost one keeps a snapshot.
#pragma once

#include "DesignerControl.h"

#include <QString>

class TDbDesigner;

class TDocumentEdit {
public:
    TDocumentEdit(TDbDesigner& ADocument, const QString& ACaption);
    ~TDocumentEdit();
    TDocumentEdit(const TDocumentEdit&) = delete;
    TDocumentEdit& operator=(const TDocumentEdit&) = delete;

    void Commit();
    // Nothing changed after all: no undo step, nothing restored.
    void Discard();

private:
    TDbDesigner& FDocument;
    TDesignerUpdate FUpdate;
    bool FOutermost;
    bool FOpen = true;
    QString FCaption;
    QString FSnapshot;
    int FPageID = 0;
};
