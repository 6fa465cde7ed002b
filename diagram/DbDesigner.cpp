/*
 * Holds a designer's whole model as one content bundle of data lists and pages, reads and writes
 * it as one XML document, and loads and saves it as files. Loading goes through CheckContent,
 * which rejects an unknown database definition before anything changes, then ReplaceContent, which
 * builds fresh content and restores the old content if reading fails. Page measuring is cached: a
 * page is measured once until the content is replaced, the measurer changes or MeasurePageNow
 * forces it. Saving over an older-format file writes a temporary file first and keeps the old file
 * as a backup. TUndoList stores its entries compressed, up to a depth beyond which the oldest
 * entries are dropped.
 */
#include "DbDesigner.h"

#include "DesignPage.h"
#include "ERObject.h"
#include "NtmConverter.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/XML.h"
#include "model/Clipboard.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Sequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace {

const QString kRoot = QStringLiteral("ENTIVA");
const QString kVersion = QStringLiteral("VERSION");

std::unique_ptr<TObjectDataList> NewDataList(TInterfaceControl* designer, TObjectDataClass type,
                                             const char* xmlId) {
    auto list = std::make_unique<TObjectDataList>(designer, type);
    list->SetXMLID(QString::fromLatin1(xmlId));
    return list;
}

// A missing MODEL node gives an empty id, and so does a missing DBMS value.
QString SchemaIdOf(const TXMLNode& Root) {
    const TXMLNode* model = Root.Find(u"MODEL");
    return model ? model->ReadString(u"DBMS", QString()) : QString();
}

// The backup name of an old-format file: NAME.bak, else NAME_1.bak, NAME_2.bak ... that does not exist.
QString BackupName(const QString& FileName) {
    const QFileInfo info(FileName);
    const QString stem = info.path() + u'/' + info.completeBaseName();
    QString name = stem + QStringLiteral(".bak");
    // Example: for models/shop.ent the names tried are models/shop.bak, then models/shop_1.bak and
    // so on; once shop_1000.bak also exists, the loop raises an error instead.
    for (int i = 1; QFileInfo::exists(name); ++i) {
        if (i > 1000)
            throw EntivaError(QStringLiteral("Error creating backup file for previous model version."));
        name = stem + u'_' + QString::number(i) + QStringLiteral(".bak");
    }
    return name;
}

} // namespace

// The archive lies beside the model file and has the same complete base name: shop.ent gives
// shop.nta.
QString ArchiveName(const QString& FileName) {
    const QFileInfo info(FileName);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".nta");
}

// ---------------------------------------------------------------------------------------------------
// TUndoList

std::optional<TUndoList::TUndoObject> TUndoList::TakeLast() {
    // Unpacks the newest entry, meaning every object state and the whole-document text, with an
    // empty packed text read back as no text, and then removes that entry.
    if (FItems.empty()) return std::nullopt;
    TPacked& last = FItems.back();
    for (TObjectState& state : last.Objects)
        state.XML = QString::fromUtf8(qUncompress(std::exchange(state.Packed, QByteArray())));
    TUndoObject item{std::move(last.ID),
                     last.XML.isEmpty() ? QString() : QString::fromUtf8(qUncompress(last.XML)),
                     last.PageID,
                     last.Scope,
                     std::move(last.Objects),
                     last.ShiftPageID,
                     last.Shift,
                     last.DateModified};
    FItems.pop_back();
    return item;
}

void TUndoList::Push(TUndoObject Item) {
    // The oldest entries go first until there is room, so after the push the list holds at most
    // FDepth entries. Example: at depth 3 with 3 entries, one is dropped and the list again holds
    // 3.
    while (int(FItems.size()) >= FDepth)
        FItems.pop_front();
    // The fastest packing: a text of the document shrinks to about a tenth in a few milliseconds per
    // megabyte.
    for (TObjectState& state : Item.Objects)
        state.Packed = qCompress(std::exchange(state.XML, QString()).toUtf8(), 1);
    // An empty text is stored as an empty byte array rather than compressed, which is what
    // TakeLast tests for.
    FItems.push_back({std::move(Item.ID), Item.XML.isEmpty() ? QByteArray() : qCompress(Item.XML.toUtf8(), 1),
                      Item.PageID, Item.Scope, std::move(Item.Objects), Item.ShiftPageID, Item.Shift,
                      Item.DateModified});
}

void TUndoList::SetDepth(int Value) {
    // A depth below 1 is raised to 1, and lowering the depth drops the oldest entries at once.
    FDepth = std::max(1, Value);
    while (int(FItems.size()) > FDepth)
        FItems.pop_front();
}

// ---------------------------------------------------------------------------------------------------
// TDbDesigner: content

TDbDesigner::TDbDesigner(const TSchemaRegistry& ARegistry)
    : TDesignerControl(ARegistry), FContent(NewContent()) {}

TDbDesigner::TDbDesigner() : TDbDesigner(SchemaRegistry()) {}

TDbDesigner::~TDbDesigner() {
    FreeContent(FContent);
}

TDbDesigner::TContent TDbDesigner::NewContent() {
    TContent c;
    c.Domains = std::make_unique<TDomains>(this);
    c.Sequences = std::make_unique<TSequences>(this);
    c.Tables = NewDataList(this, NewObjectData<TTableData>, "TABLEDATA");
    c.Relationships = std::make_unique<TRelationshipDataList>(this);
    c.Relationships->SetXMLID(QStringLiteral("RELDATA"));
    c.Views = NewDataList(this, NewObjectData<TViewData>, "VIEWDATA");
    c.RoutineGroups = NewDataList(this, NewObjectData<TRoutineGroupData>, "ROUTINEGROUPDATA");
    c.Pages = std::make_unique<TDesignPages>(this);
    return c;
}

// The pages go first: their objects leave the data lists as they are freed; columns refer to domains.
void TDbDesigner::FreeContent(TContent& Content) {
    Content.Pages.reset();
    Content.Tables.reset();
    Content.Relationships.reset();
    Content.Views.reset();
    Content.RoutineGroups.reset();
    Content.Sequences.reset();
    Content.Domains.reset();
}

// Count is reset first, so a blank name returns true with Count 0. Otherwise a name with one
// bearer is still unique, and one with two or more is not.
bool TDbDesigner::NameIsUnique(const QString& CheckName, int& Count) {
    Count = 0;
    if (CheckName.trimmed().isEmpty()) return true;
    VisitUniqueNames(NameCounter(CheckName, Count));
    return Count <= 1; // a free name (no object bears it) is unique too
}

// Names always come from the main page, from domains only when the schema uses domains, and from
// sequences when it uses sequences or generators; without a schema only the main page is visited.
void TDbDesigner::VisitUniqueNames(const TNameVisitor& Visit) const {
    DesignPages()->MainPage()->VisitUniqueNames(Visit);
    if (const TSchema* schema = Schema()) {
        if (schema->FUseDomains) Domains()->VisitUniqueNames(Visit);
        if (schema->FUseSequences || schema->FUseGenerators) Sequences()->VisitUniqueNames(Visit);
    }
}

QHash<QString, int> TDbDesigner::UniqueNameCounts() const {
    QHash<QString, int> counts;
    // Names are counted under NameKey, so names that map to the same key share one count.
    VisitUniqueNames([&counts](const QString& Name) { ++counts[NameKey(Name)]; });
    return counts;
}

TDesignPage* TDbDesigner::ActivePage() const {
    // When no page has been chosen, the main page stands in.
    return FActivePage ? FActivePage : DesignPages()->MainPage();
}

void TDbDesigner::SetActivePage(TDesignPage* APage) {
    FActivePage = APage;
}

int TDbDesigner::ActivePageID() const {
    // The ID is 0 when there is no page at all.
    return ActivePage() ? ActivePage()->PageID() : 0;
}

void TDbDesigner::SetMeasurer(const TTextMeasurer* AMeasurer) {
    FMeasurer = AMeasurer;
    // The measured-page list is emptied so every page is measured again with the new measurer.
    FMeasuredPages.clear();
    DesignPages()->SetMeasurer(AMeasurer);
}

bool TDbDesigner::BoundsCurrent(const TDesignPage& Page) const {
    // Pages are compared by address, against the pages measured since the list was last emptied.
    return std::find(FMeasuredPages.begin(), FMeasuredPages.end(), &Page) != FMeasuredPages.end();
}

void TDbDesigner::MeasurePageNow(TDesignPage& Page) {
    // Removing the page from the list first makes MeasurePage measure it even if it was already
    // current.
    FMeasuredPages.erase(std::remove(FMeasuredPages.begin(), FMeasuredPages.end(), &Page),
                         FMeasuredPages.end());
    MeasurePage(Page);
}

void TDbDesigner::MeasurePage(TDesignPage& Page) {
    // Without a measurer nothing is measured or recorded, so pages stay unmeasured until a
    // measurer is set.
    if (!FMeasurer || BoundsCurrent(Page)) return;
    Page.InitObjectBounds(*FMeasurer);
    FMeasuredPages.push_back(&Page);
}

void TDbDesigner::RecalcBounds() {
    // Only pages that have not been measured yet are measured here.
    for (int i = 0; i < DesignPages()->Count(); ++i)
        MeasurePage(*DesignPages()->Item(i));
}

QStringList TDbDesigner::LoadWarnings() const {
    return DesignPages()->Warnings();
}

void TDbDesigner::WriteContent(TXMLNode& Root) const {
    // The version comes first and the pages come after every data list; ReadContent reads in the
    // same order.
    Root.WriteInteger(kVersion, CurrentFormatVersion);
    Model()->WriteXML(Root);
    FContent.Domains->WriteXML(Root);
    FContent.Sequences->WriteXML(Root);
    FContent.Tables->WriteXML(Root);
    FContent.Relationships->WriteXML(Root);
    FContent.Views->WriteXML(Root);
    FContent.RoutineGroups->WriteXML(Root);
    FContent.Pages->WriteXML(Root);
    FContent.Todo.WriteXML(Root);
}

void TDbDesigner::CheckContent(const TXMLNode& Root) const {
    const QString schemaId = SchemaIdOf(Root);
    if (!FindSchema(schemaId))
        throw EntivaError(QStringLiteral("Invalid or unknown database definition \"%1\"").arg(schemaId));
}

void TDbDesigner::ReadContent(const TXMLNode& Root) {
    Model()->ReadXML(Root);
    // The schema is set from the model right after the model is read and before any list is read,
    // and an unknown schema stops the read.
    if (!SetSchema(Model()->FSchemaId))
        throw EntivaError(
            QStringLiteral("Invalid or unknown database definition \"%1\"").arg(Model()->FSchemaId));
    FContent.Domains->ReadXML(Root);
    FContent.Sequences->ReadXML(Root);
    FContent.Tables->ReadXML(Root);
    FContent.Relationships->ReadXML(Root);
    FContent.Views->ReadXML(Root);
    FContent.RoutineGroups->ReadXML(Root);
    FContent.Pages->ReadXML(Root);
    FContent.Todo.ReadXML(Root);
    // Over all pages, so that no new ID can meet one in use anywhere.
    FLastObjectID = FContent.Pages->GetMaxObjectID();
    // The startup page is chosen from the model's default page ID.
    FActivePage = FContent.Pages->GetStartupPage(Model()->FDefaultPageID);
}

// Reads Root into new content and frees the old only when that succeeded; otherwise the old content,
// model properties and schema stay as they were and the error is passed on.
void TDbDesigner::ReplaceContent(const TXMLNode& Root) {
    // The measured-page list holds the addresses of pages that are about to be freed, so it is
    // emptied first.
    FMeasuredPages.clear();
    // The model properties are kept as XML, together with the schema id and the active page, so
    // that a failed read can restore them.
    TXMLNode model;
    Model()->WriteXML(model);
    const QString schemaId = Model()->FSchemaId;
    TDesignPage* const activePage = FActivePage;
    TContent previous = std::exchange(FContent, NewContent());
    // NewContent gives its pages no measurer, so the current one is handed over here.
    FContent.Pages->SetMeasurer(FMeasurer);
    FActivePage = nullptr;
    try {
        ReadContent(Root);
    } catch (...) {
        // The half-read content is freed before the previous content is moved back.
        FreeContent(FContent);
        FContent = std::move(previous);
        Model()->ReadXML(model);
        SetSchema(schemaId);
        FActivePage = activePage;
        throw;
    }
    // The old content is freed only after the new content was read without error.
    FreeContent(previous);
}

QString TDbDesigner::GetModelXML() {
    TXMLDocument doc(kRoot);
    WriteContent(*doc.Root());
    return doc.GetXML();
}

// Unlike LoadFromXML, this replaces the content without clearing undo, fitting the zoom or
// measuring the pages.
void TDbDesigner::SetModelXML(const QString& XML) {
    TXMLDocument doc(kRoot);
    doc.SetXML(XML);
    CheckContent(*doc.Root());
    ReplaceContent(*doc.Root());
}

void TDbDesigner::LoadFromXML(const QString& XML) {
    TXMLDocument doc(kRoot);
    doc.SetXML(XML);
    CheckContent(*doc.Root());
    // CheckContent has already raised for an unknown schema, before any content is replaced.
    TDesignerUpdate update(*this);
    ReplaceContent(*doc.Root());
    ClearUndoList();
    DesignPages()->SetZoomToFit();
    RecalcBounds();
    NoteChange();
}

QString TDbDesigner::GetSelectXML() {
    // The selection is written while the designer is in the clipboard state, which lasts for the
    // guard's lifetime.
    TDesignerStateGuard clipboard(*this, TDesignerState::dsClipboard);
    TXMLDocument doc(kRoot);
    ActivePage()->WriteSelectXML(*doc.Root());
    return doc.GetXML();
}

// ---------------------------------------------------------------------------------------------------
// Files

std::unique_ptr<TXMLDocument> TDbDesigner::UpgradeDocument(const QString& FileName, int Version) const {
    // The converter reads the file again by name; it does not use the document that is already
    // loaded.
    return ConvertModelFile(FileName, Version);
}

void TDbDesigner::LoadFromFile(const QString& FileName) {
    TXMLDocument file(kRoot);
    file.LoadFromFile(FileName);
    // A missing VERSION reads as 0.
    const int version = file.Root()->ReadInteger(kVersion, 0);
    if (version > CurrentFormatVersion)
        throw EntivaError(
            QStringLiteral("This file is created with a newer version of Entiva. Please visit our "
                           "website and download the latest version."));
    std::unique_ptr<TXMLDocument> upgraded;
    // Only an older file is converted, and in that case the root comes from the converted
    // document.
    if (version < CurrentFormatVersion) upgraded = UpgradeDocument(FileName, version);
    const TXMLNode& root = upgraded ? *upgraded->Root() : *file.Root();
    CheckContent(root);

    TDesignerUpdate update(*this);
    // The session counter is reset for the new content and put back if replacing the content
    // fails.
    const std::int64_t counter = SessionCounter();
    ResetSessionCounter();
    try {
        ReplaceContent(root);
    } catch (...) {
        SetSessionCounter(counter);
        throw;
    }
    // The file's own version is kept, so a later save back over this file makes a backup first.
    FCurrentVersion = version;
    FFileName = QFileInfo(FileName).absoluteFilePath();
    ClearUndoList();
    Clipboard(TClipboardSlot::csDiagram).Clear();
    DesignPages()->SetZoomToFit();
    // FModified is cleared directly, without a signal. An upgraded file is then marked modified
    // through SetModified, which stamps the date and emits the signal.
    FModified = false;
    if (upgraded) SetModified(true);
    RecalcBounds();
    NoteChange();
}

void TDbDesigner::SaveToFile(const QString& FileName) {
    TXMLDocument doc(kRoot);
    {
        // The braces end the save state before any file is touched.
        TDesignerStateGuard saving(*this, TDesignerState::dsSaveToFile);
        WriteContent(*doc.Root());
    }
    const QString target = QFileInfo(FileName).absoluteFilePath();
    // A backup is made only when the loaded file was older than the current format, is saved under
    // its own name and still exists; otherwise the document is written straight to the target.
    if (FCurrentVersion < CurrentFormatVersion && target == FFileName && QFileInfo::exists(target)) {
        // The new file is complete before the old one steps aside, and no backup is overwritten.
        const QString backup = BackupName(target);
        // If the confirmation is declined, SilentAbort is raised before anything is written.
        if (ConfirmBackup && !ConfirmBackup(backup)) throw SilentAbort();
        // The temporary file is created in the target's folder and closed again, so that its name
        // is reserved for SaveToFile.
        QTemporaryFile temp(QFileInfo(target).path() + QStringLiteral("/.entiva-save-XXXXXX"));
        if (!temp.open())
            throw EntivaError(QStringLiteral("Cannot write file \"%1\": %2").arg(target, temp.errorString()));
        temp.close();
        doc.SaveToFile(temp.fileName());
        // If this rename fails, the temporary file is still set to auto-remove and the old file
        // stays where it was.
        if (!QFile::rename(target, backup))
            throw EntivaError(QStringLiteral("Error creating backup file for previous model version."));
        if (!QFile::rename(temp.fileName(), target)) {
            // The backup is renamed back, so the old file returns under its own name.
            QFile::rename(backup, target);
            throw EntivaError(QStringLiteral("Cannot write file \"%1\"").arg(target));
        }
        // Auto-removal is turned off once the temporary file has become the target.
        temp.setAutoRemove(false);
    } else {
        doc.SaveToFile(target);
    }
    // When the model already had a file name and is saved under another one, the archive beside
    // the old file is copied beside the new one, replacing any archive already there.
    if (!FFileName.isEmpty()) {
        const QString oldArchive = ArchiveName(FFileName);
        const QString newArchive = ArchiveName(target);
        if (oldArchive != newArchive && QFileInfo::exists(oldArchive)) {
            QFile::remove(newArchive);
            QFile::copy(oldArchive, newArchive);
        }
    }
    // After a save the file is in the current format, so saving it again makes no backup.
    FCurrentVersion = CurrentFormatVersion;
    ClearUndoList();
    RecalcBounds();
}

void TDbDesigner::SetModified(bool Value) {
    // Setting the same value does nothing: there is no date stamp and no signal.
    if (FModified == Value) return;
    FModified = Value;
    // The modification date keeps only the day, with the time set to midnight.
    Model()->FDateModified = QDateTime(QDate::currentDate(), QTime(0, 0));
    Q_EMIT modifiedChanged(Value);
}
