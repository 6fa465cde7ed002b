/*
 * Holds the process's clipboard slots and fills them. CopyToClipboard resets a slot through
 * Prepare with the source schema and collection names, writes the selected objects under an ENTIVA
 * root and keeps only the resulting text. GetDocument later parses that text into a new document
 * with the same root name, for pasting.
 */
#include "Clipboard.h"

#include "DataObject.h"
#include "dbms/Schema.h"
#include "foundation/XML.h"

#include <algorithm>
#include <array>

void TClipboard::Clear() {
    XML.clear();
    SchemaId.clear();
    SourceId.clear();
}

void TClipboard::Prepare(const QString& ASchemaId, const QString& ASourceId) {
    Clear();
    SchemaId = ASchemaId;
    SourceId = ASourceId;
}

std::unique_ptr<TXMLDocument> TClipboard::GetDocument() const {
    auto doc = std::make_unique<TXMLDocument>(QStringLiteral("ENTIVA"));
    doc->SetXML(XML);
    return doc;
}

TClipboard& Clipboard(TClipboardSlot Slot) {
    // Built on first call and indexed by the enum's value, with one entry per enumerator.
    static std::array<TClipboard, 3> slots;
    return slots[size_t(Slot)];
}

// The objects are written in the collection's order, whatever order they were selected in, so that
// a paste rebuilds the list as the user saw it.
void CopyToClipboard(TClipboard& Slot, const TDataCollection& Collection,
                     const std::vector<const TDataObject*>& Selection) {
    const TInterfaceControl* designer = Collection.Designer();
    Slot.Prepare(designer->Schema() ? designer->Schema()->FSchemaId : QString(), Collection.XMLID());
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    TXMLNode* container = doc.Root()->AddChild(Collection.XMLID());
    for (int i = 0; i < Collection.Count(); ++i)
        if (std::find(Selection.begin(), Selection.end(), Collection.Item(i)) != Selection.end())
            Collection.Item(i)->WriteXML(*container);
    Slot.XML = doc.GetXML();
}
