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

namespace {

const QString kRoot = QStringLiteral("ENTIVA");
const QString kVersion = QStringLiteral("VERSION");

std::unique_ptr<TObjectDataList> NewDataList(TInterfaceControl* designer, TObjectDataClass type, const char* xmlId) {
    auto list = std::make_unique<TObjectDataList>(designer, type);
    list->SetXMLID(QString::fromLatin1(xmlId));
    return list;
}

QString SchemaIdOf(const TXMLNode& Root) {
    const TXMLNode* model = Root.Find(u"MODEL");
    return model ? model->ReadString(u"DBMS", QString()) : QString();
}

// The backup name of an old-format file: NAME.bak, else NAME_1.bak, NAME_2.bak ... that does not exist.
QString BackupName(const QString& FileName) {
    const QFileInfo info(FileName);
    const QString stem = info.path() + u'/' + info.completeBaseName();
    QString name = stem + QStringLiteral(".bak");
    for (int i = 1; QFileInfo::exists(name); ++i) {
        if (i > 1000)
            throw EntivaError(QStringLiteral("Error creating backup file for previous model version."));
        name = stem + u'_' + QString::number(i) + QStringLiteral(".bak");
    }
    return name;
}

QString ArchiveName(const QString& FileName) {
    const QFileInfo info(FileName);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".nta");
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TUndoList

bool TUndoList::GetXML(int& PageID, QString& XML) {
    if (FItems.empty()) {
        XML.clear();
        return false;
    }
    PageID = FItems.back().PageID;
    XML = std::move(FItems.back().XML);
    FItems.pop_back();
    return true;
}

void TUndoList::SetXML(int PageID, const QString& ID, const QString& XML) {
    while (int(FItems.size()) >= MaxSnapshots)
        FItems.pop_front();
    FItems.push_back({ID, XML, PageID});
}

// ---------------------------------------------------------------------------------------------------
// TDbDesigner: content

TDbDesigner::TDbDesigner(const TSchemaRegistry& ARegistry) : TDesignerControl(ARegistry) {
    FDomains = std::make_unique<TDomains>(this);
    FSequences = std::make_unique<TSequences>(this);
    FTableList = NewDataList(this, NewObjectData<TTableData>, "TABLEDATA");
    FRelationshipList = NewDataList(this, NewObjectData<TRelationshipData>, "RELDATA");
    FViewList = NewDataList(this, NewObjectData<TViewData>, "VIEWDATA");
    FRoutineGroupList = NewDataList(this, NewObjectData<TRoutineGroupData>, "ROUTINEGROUPDATA");
    FDesignPages = std::make_unique<TDesignPages>(this);
}

TDbDesigner::TDbDesigner() : TDbDesigner(SchemaRegistry()) {}

// The pages go first: their objects leave the data lists as they are freed.
TDbDesigner::~TDbDesigner() {
    FDesignPages.reset();
}

bool TDbDesigner::NameIsUnique(const QString& CheckName, int& Count) {
    Count = 0;
    if (CheckName.trimmed().isEmpty())
        return true;
    FDesignPages->MainPage()->CountUnique(CheckName, Count);
    if (const TSchema* schema = Schema()) {
        if (schema->FUseDomains)
            FDomains->CountUnique(CheckName, Count);
        if (schema->FUseSequences || schema->FUseGenerators)
            FSequences->CountUnique(CheckName, Count);
    }
    return Count == 1;
}

TDesignPage* TDbDesigner::ActivePage() const {
    return FActivePage ? FActivePage : FDesignPages->MainPage();
}

void TDbDesigner::SetActivePage(TDesignPage* APage) {
    FActivePage = APage;
}

int TDbDesigner::ActivePageID() const {
    return ActivePage() ? ActivePage()->PageID() : 0;
}

void TDbDesigner::SetMeasurer(const TTextMeasurer* AMeasurer) {
    FMeasurer = AMeasurer;
    FDesignPages->SetMeasurer(AMeasurer);
}

void TDbDesigner::RecalcBounds() {
    if (!FMeasurer)
        return;
    for (int i = 0; i < FDesignPages->Count(); ++i)
        FDesignPages->Item(i)->InitObjectBounds(*FMeasurer);
}

QStringList TDbDesigner::LoadWarnings() const {
    return FDesignPages->Warnings();
}

void TDbDesigner::WriteContent(TXMLNode& Root) const {
    Root.WriteInteger(kVersion, CurrentFormatVersion);
    Model()->WriteXML(Root);
    FDomains->WriteXML(Root);
    FSequences->WriteXML(Root);
    FTableList->WriteXML(Root);
    FRelationshipList->WriteXML(Root);
    FViewList->WriteXML(Root);
    FRoutineGroupList->WriteXML(Root);
    FDesignPages->WriteXML(Root);
    FTodoList.WriteXML(Root);
}

void TDbDesigner::ClearContent() {
    FActivePage = nullptr;
    FDesignPages->Clear();
    FTableList->Clear();
    FRelationshipList->Clear();
    FViewList->Clear();
    FRoutineGroupList->Clear();
    FSequences->Clear();
    FDomains->Clear();
    FTodoList.Clear();
}

void TDbDesigner::CheckContent(const TXMLNode& Root) const {
    const QString schemaId = SchemaIdOf(Root);
    if (!FindSchema(schemaId))
        throw EntivaError(QStringLiteral("Invalid or unknown database definition \"%1\"").arg(schemaId));
}

void TDbDesigner::ReadContent(const TXMLNode& Root) {
    ClearContent();
    Model()->ReadXML(Root);
    if (!SetSchema(Model()->FSchemaId))
        throw EntivaError(QStringLiteral("Invalid or unknown database definition \"%1\"").arg(Model()->FSchemaId));
    FDomains->ReadXML(Root);
    FSequences->ReadXML(Root);
    FTableList->ReadXML(Root);
    FRelationshipList->ReadXML(Root);
    FViewList->ReadXML(Root);
    FRoutineGroupList->ReadXML(Root);
    FDesignPages->ReadXML(Root);
    FTodoList.ReadXML(Root);
    // Over all pages, so that no new ID can meet one in use anywhere.
    FLastObjectID = FDesignPages->GetMaxObjectID();
    FActivePage = FDesignPages->GetStartupPage(Model()->FDefaultPageID);
}

// Reads Root in place of the present content; when that fails, the content read back from its own
// snapshot (with its session IDs and schema) is what remains, and the error is passed on.
void TDbDesigner::ReplaceContent(const TXMLNode& Root) {
    const QString before = GetModelXML();
    const std::int64_t counter = SessionCounter();
    const QString schemaId = Model()->FSchemaId;
    const int activePage = ActivePageID();
    try {
        ReadContent(Root);
    } catch (...) {
        TXMLDocument doc(kRoot);
        doc.SetXML(before);
        {
            TDesignerStateGuard restoring(*this, TDesignerState::dsRestoreXML);
            ReadContent(*doc.Root());
        }
        SetSchema(schemaId);
        SetSessionCounter(counter);
        FActivePage = FDesignPages->GetPage(activePage);
        throw;
    }
}

QString TDbDesigner::GetModelXML() {
    TXMLDocument doc(kRoot);
    WriteContent(*doc.Root());
    return doc.GetXML();
}

void TDbDesigner::SetModelXML(const QString& XML) {
    TXMLDocument doc(kRoot);
    doc.SetXML(XML);
    CheckContent(*doc.Root());
    ReplaceContent(*doc.Root());
}

QString TDbDesigner::GetSelectXML() {
    TDesignerStateGuard clipboard(*this, TDesignerState::dsClipboard);
    TXMLDocument doc(kRoot);
    ActivePage()->WriteSelectXML(*doc.Root());
    return doc.GetXML();
}

// ---------------------------------------------------------------------------------------------------
// Files

std::unique_ptr<TXMLDocument> TDbDesigner::UpgradeDocument(const QString& FileName, int Version) const {
    return ConvertModelFile(FileName, Version);
}

void TDbDesigner::LoadFromFile(const QString& FileName) {
    TXMLDocument file(kRoot);
    file.LoadFromFile(FileName);
    const int version = file.Root()->ReadInteger(kVersion, 0);
    if (version > CurrentFormatVersion)
        throw EntivaError(QStringLiteral("This file is created with a newer version of Entiva. Please visit our "
                                         "website and download the latest version."));
    std::unique_ptr<TXMLDocument> upgraded;
    if (version < CurrentFormatVersion)
        upgraded = UpgradeDocument(FileName, version);
    const TXMLNode& root = upgraded ? *upgraded->Root() : *file.Root();
    CheckContent(root);

    TDesignerUpdate update(*this);
    const std::int64_t counter = SessionCounter();
    ResetSessionCounter();
    try {
        ReplaceContent(root);
    } catch (...) {
        SetSessionCounter(counter);
        throw;
    }
    FCurrentVersion = version;
    FFileName = QFileInfo(FileName).absoluteFilePath();
    FUndoList.Clear();
    FUndoPending = false;
    Clipboard(TClipboardSlot::csDiagram).Clear();
    FDesignPages->SetZoomToFit();
    FModified = false;
    if (upgraded)
        SetModified(true);
    RecalcBounds();
}

void TDbDesigner::SaveToFile(const QString& FileName) {
    TXMLDocument doc(kRoot);
    {
        TDesignerStateGuard saving(*this, TDesignerState::dsSaveToFile);
        WriteContent(*doc.Root());
    }
    const QString target = QFileInfo(FileName).absoluteFilePath();
    if (FCurrentVersion < CurrentFormatVersion && target == FFileName && QFileInfo::exists(target)) {
        // The new file is complete before the old one steps aside, and no backup is overwritten.
        const QString backup = BackupName(target);
        if (ConfirmBackup && !ConfirmBackup(backup))
            throw SilentAbort();
        QTemporaryFile temp(QFileInfo(target).path() + QStringLiteral("/.entiva-save-XXXXXX"));
        if (!temp.open())
            throw EntivaError(QStringLiteral("Cannot write file \"%1\": %2").arg(target, temp.errorString()));
        temp.close();
        doc.SaveToFile(temp.fileName());
        if (!QFile::rename(target, backup))
            throw EntivaError(QStringLiteral("Error creating backup file for previous model version."));
        if (!QFile::rename(temp.fileName(), target)) {
            QFile::rename(backup, target);
            throw EntivaError(QStringLiteral("Cannot write file \"%1\"").arg(target));
        }
        temp.setAutoRemove(false);
    } else {
        doc.SaveToFile(target);
    }
    if (!FFileName.isEmpty()) {
        const QString oldArchive = ArchiveName(FFileName);
        const QString newArchive = ArchiveName(target);
        if (oldArchive != newArchive && QFileInfo::exists(oldArchive)) {
            QFile::remove(newArchive);
            QFile::copy(oldArchive, newArchive);
        }
    }
    FCurrentVersion = CurrentFormatVersion;
    FUndoList.Clear();
    RecalcBounds();
}

void TDbDesigner::SetModified(bool Value) {
    if (FModified == Value)
        return;
    FModified = Value;
    Model()->FDateModified = QDateTime(QDate::currentDate(), QTime(0, 0));
    if (OnModified)
        OnModified();
}
