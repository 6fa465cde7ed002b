/*
 * Keeps the named style schemas as ITEM children of a STYLES XML document loaded from the per-user
 * file. The constructor loads the file; on a read error it starts a fresh document and notes a
 * free backup name and the message. Fill then chooses the current schema. Every mutator ends in
 * Changed, which marks the schemas dirty, signals styleChanged and writes the file at once when
 * there is one. Save stores which schema is current as USERDEFAULT flags and moves an unreadable
 * file aside before its first write; the destructor writes only what is still dirty.
 */
#include "StyleSchemas.h"

#include "ERObject.h"
#include "foundation/Errors.h"
#include "foundation/XML.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("STYLES");
const QString kItem = QStringLiteral("ITEM");
const QString kName = QStringLiteral("NAME");
const QString kUserDefault = QStringLiteral("USERDEFAULT");

// The first free name beside FileName for keeping an unreadable file: ".bak", then ".bak2" ...
QString FreeBackupName(const QString& FileName) {
    QString name = FileName + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = FileName + QStringLiteral(".bak%1").arg(n);
    return name;
}

} // namespace

TStyleSchemas::TStyleSchemas(const QString& FileName, QObject* Parent)
    : QObject(Parent), FFileName(FileName), FDocument(std::make_unique<TXMLDocument>(kRoot)) {
    if (!FFileName.isEmpty() && QFileInfo::exists(FFileName)) {
        // A document that the failed load left half read is replaced by an empty one. The backup
        // name is fixed now, so the message can name it.
        try {
            FDocument->LoadFromFile(FFileName);
        } catch (const std::exception& e) {
            FDocument = std::make_unique<TXMLDocument>(kRoot);
            FKeepAs = FreeBackupName(FFileName);
            FLoadError =
                QStringLiteral("The style schemas in \"%1\" cannot be read: %2\nThe file is left as it "
                               "is and the standard style is used. When styles are saved, the file "
                               "is kept as \"%3\".")
                    .arg(FFileName, QString::fromUtf8(e.what()), FKeepAs);
        }
    }
    Fill();
}

TStyleSchemas::~TStyleSchemas() {
    // FDirty is still set only when a change was not written, as after a Save that raised or when
    // there is no file.
    if (!FDirty) return;
    // No exception may leave a destructor; one that did would end the program.
    try {
        Save();
    } catch (const std::exception&) {
        // Every change was written (or reported) when it was made; nothing is left to tell at exit.
    }
}

TXMLNode* TStyleSchemas::Item(int Index) const {
    // An index out of range, including an FCurrent of -1, gives null, and every caller checks for
    // it.
    return Index >= 0 && Index < Count() ? FDocument->Root()->Child(Index) : nullptr;
}

int TStyleSchemas::Count() const {
    return FDocument->Root()->Count();
}

QString TStyleSchemas::Name(int Index) const {
    const TXMLNode* item = Item(Index);
    const TXMLNode* name = item ? item->Find(kName) : nullptr;
    return name ? name->Value() : QStringLiteral("*no name*");
}

QString TStyleSchemas::CurrentStyle() const {
    const TXMLNode* item = Item(FCurrent);
    const TXMLNode* name = item ? item->Find(kName) : nullptr;
    return name ? name->Value() : QStringLiteral("*no style*");
}

void TStyleSchemas::Fill() {
    FCurrent = Count() > 0 ? 0 : -1;
    // The last schema marked 1 wins: with flags on items 1 and 2, item 2 becomes current.
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->ReadInteger(kUserDefault, 0) == 1) FCurrent = i;
    // A fresh standard style is not a change: it is written with the first real one.
    if (FCurrent < 0) AddItem(StandardStyle);
    Q_EMIT styleChanged();
}

void TStyleSchemas::AddItem(const QString& Name) {
    FDocument->Root()->AddChild(kItem)->WriteString(kName, Name);
    FCurrent = Count() - 1;
}

void TStyleSchemas::Changed() {
    FDirty = true;
    Q_EMIT styleChanged();
    if (!FFileName.isEmpty()) Save();
}

void TStyleSchemas::SetCurrentIndex(int Index) {
    // An index that names no schema falls back to the first, or to -1 when there is none. Choosing
    // the current schema again writes nothing.
    const int index = Item(Index) ? Index : (Count() > 0 ? 0 : -1);
    if (index == FCurrent) return;
    FCurrent = index;
    Changed();
}

void TStyleSchemas::AddSchema(const QString& Name) {
    AddItem(Name);
    Changed();
}

void TStyleSchemas::RenameCurrent(const QString& Name) {
    TXMLNode* item = Item(FCurrent);
    if (!item) return;
    item->WriteString(kName, Name.trimmed().isEmpty() ? QStringLiteral("No name") : Name);
    Changed();
}

void TStyleSchemas::DeleteCurrent() {
    TXMLNode* item = Item(FCurrent);
    if (!item) return;
    FDocument->Root()->DestroyNode(item);
    // Removing the last of three (index 2) leaves index 1, the one before it. Removing any other
    // leaves the same index, which now holds the next schema.
    const int next = std::min(FCurrent, Count() - 1);
    FCurrent = next;
    if (FCurrent < 0) AddItem(StandardStyle);
    Changed();
}

void TStyleSchemas::ApplyFormatXML(TDesignObject& Object) const {
    const TXMLNode* item = Item(FCurrent);
    const TXMLNode* format = item ? item->Find(Object.TypeName()) : nullptr;
    if (format)
        Object.ReadFormatXML(*format);
    else
        Object.SetDefaultStyle();
}

void TStyleSchemas::SaveFormats(const std::vector<TDesignObject*>& Objects) {
    TXMLNode* item = Item(FCurrent);
    if (!item || Objects.empty()) return;
    for (const TDesignObject* object : Objects)
        object->WriteFormatXML(*item->AddUnique(object->TypeName()));
    FDirty = true;
    if (!FFileName.isEmpty()) Save();
}

void TStyleSchemas::Save() {
    if (FFileName.isEmpty()) return;
    // Every schema gets its flag, so a stale 1 from the file cannot outvote the current schema
    // when Fill reads the file back.
    for (int i = 0; i < Count(); ++i)
        Item(i)->WriteInteger(kUserDefault, i == FCurrent ? 1 : 0);
    if (!FKeepAs.isEmpty() && QFileInfo::exists(FFileName)) {
        // The rename comes before the write and raises on failure, so the unreadable file is never
        // written over. Once past this point FKeepAs is cleared, and later writes go to the file
        // normally.
        if (!QFile::rename(FFileName, FKeepAs))
            throw EntivaError(QStringLiteral("The unreadable style file \"%1\" cannot be kept as \"%2\"; the "
                                             "styles are not saved over it.")
                                  .arg(FFileName, FKeepAs));
    }
    FKeepAs.clear();
    FDocument->SaveToFile(FFileName);
    // Cleared only after SaveToFile returns, so a write that raises leaves the change pending for
    // the destructor.
    FDirty = false;
}
