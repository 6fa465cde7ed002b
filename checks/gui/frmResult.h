// The result list of a writer (validation, search, translation) as a tab of a document's result
// panel: one row per line with its category icon, object, page and text; "Find Object" selects the
// line's object on its page (or asks for the list window of a domain or counter), "Save Output To File..."
// writes the list as text. Owns its writer; the document must outlive the window.
#pragma once

#include "checks/Writer.h"

#include <QWidget>
#include <memory>

class QPrinter;
class QTreeWidget;
class TDbDesigner;
class TDesignObject;
class TInterfaceObject;
class TValidateFilter;

class TfrmResult : public QWidget {
    Q_OBJECT
public:
    TfrmResult(TDbDesigner& Document, std::unique_ptr<TWriterObject> Writer, QWidget* Parent = nullptr);
    ~TfrmResult() override;

    // The Validate command: the document checked and its findings as a result tab.
    static TfrmResult* Validate(TDbDesigner& Document, const TValidateFilter& Filter,
                                QWidget* Parent = nullptr);

    const TWriterObject& Writer() const { return *FWriter; }
    QTreeWidget* List() const { return FList; }

    // The object of the current line, selected on its page (which becomes active); raises with the
    // user's message when the page or the object is gone. None for lines without an object.
    TDesignObject* FindObject();
    void SaveOutput(const QString& FileName) const;
    // The rows under the title "Entiva - " and the window title.
    void PrintOutput(QPrinter& Printer) const;

Q_SIGNALS:
    // The canvas shows Object's page and scrolls it into view.
    void objectFound(TDesignObject* Object);
    // The editor of the current line's object is asked for.
    void editRequested(TDesignObject* Object);
    // A line about a domain, sequence or generator (no design object): its list window is asked for,
    // on that object, with its editor open when Edit is set.
    void modelObjectRequested(TInterfaceObject* Object, bool Edit);

private:
    void Fill();
    // The domain or counter of the current line; none for other lines; raises when it is gone.
    TInterfaceObject* FindModelObject() const;
    void FindObjectClick();
    void EditClick();
    void SaveOutputClick();
    void PrintOutputClick();

    TDbDesigner& FDocument;
    std::unique_ptr<TWriterObject> FWriter;
    QTreeWidget* FList;
};
