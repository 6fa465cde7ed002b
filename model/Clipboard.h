// The program's own clipboard: one slot per kind of copied content (diagram objects, domains,
// sequences), living in the process only. The slots are single instances for the whole process.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TDataCollection;
class TDataObject;
class TXMLDocument;

class TClipboard {
public:
    void Clear();
    void Prepare(const QString& ASchemaId, const QString& ASourceId); // Clear, then sets the two IDs
    bool IsEmpty() const { return XML.isEmpty(); }
    // A new document parsed from XML; raises when the text is not a document.
    std::unique_ptr<TXMLDocument> GetDocument() const;

    QString XML;      // the copied content; empty when the slot is empty
    QString SchemaId; // the database system of the document it was copied from
    QString SourceId; // where it came from ("DOMAINS", "SEQUENCES", the designer's name)
};

enum class TClipboardSlot { csDiagram, csDomains, csSequences };

// The process-wide slot of one kind.
TClipboard& Clipboard(TClipboardSlot Slot);

// Copies Selection (objects of Collection) into Slot: the source is the collection's container name,
// the text a document "ENTIVA" holding that container with the objects' elements in list order.
void CopyToClipboard(TClipboard& Slot, const TDataCollection& Collection,
                     const std::vector<const TDataObject*>& Selection);
