// The relationship line: identity, name rules, labels, its XML and format.
#include "DbRelationLine.h"

#include "foundation/StrUtils.h"
#include "foundation/XMLFields.h"
#include "model/DDL.h"
#include "model/DbTable.h"

namespace {
const QString kSourceName = QStringLiteral("SOURCENAME");
const QString kTargetName = QStringLiteral("TARGETNAME");
const QString kGenDDL = QStringLiteral("GEN_DDL");
// The format elements in file order, after the font, with the defaults of a new relationship.
const TXMLField<TDbRelation> kFormat[] = {
    {"LINECOLOR", &TDbRelation::FLineColor, clBlack, TXMLFieldKind::Color},
    {"TEXTCOLOR", &TDbRelation::FTextColor, clBlack, TXMLFieldKind::Color},
};

// The element names of the caption, parent-role and child-role label offsets.
struct TOffsetTags {
    QString X, Y;
};
const TOffsetTags kCaptionOffset{QStringLiteral("CAPOFFSETX"), QStringLiteral("CAPOFFSETY")};
const TOffsetTags kSourceOffset{QStringLiteral("SLOFFSETX"), QStringLiteral("SLOFFSETY")};
const TOffsetTags kTargetOffset{QStringLiteral("TLOFFSETX"), QStringLiteral("TLOFFSETY")};

void WriteOffset(TXMLNode& Node, const TOffsetTags& Tags, const TDrawLabel& Label) {
    Node.WriteInteger(Tags.X, Label.Offset.x());
    Node.WriteInteger(Tags.Y, Label.Offset.y());
}

void ReadOffset(const TXMLNode& Node, const TOffsetTags& Tags, TDrawLabel& Label) {
    Label.Offset = QPoint(Node.ReadInteger(Tags.X, 0), Node.ReadInteger(Tags.Y, 0));
}
} // namespace

TDbRelation::TDbRelation() : TDbConnector(TDesignObjectType::dotRelationship, 1) {
    ResetFields<TDbRelation>(*this, kFormat);
    SetObjectStyle(ObjectStyle() | TDesignObjectStyle::osSyncObject);
}

TObjectDataList* TDbRelation::DataList() const {
    const TInterfaceControl* designer = Designer();
    return designer ? designer->RelationshipDataList() : nullptr;
}

TTableData* TDbRelation::SourceTable() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->SourceTable() : nullptr;
}

TTableData* TDbRelation::TargetTable() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->TargetTable() : nullptr;
}

std::int64_t TDbRelation::SourceObjectID() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->FSourceID : -1;
}

std::int64_t TDbRelation::TargetObjectID() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->FTargetID : -1;
}

void TDbRelation::SetSourceObjectID(std::int64_t Value) {
    if (TRelationshipData* data = RelationshipData()) data->FSourceID = Value;
}

void TDbRelation::SetTargetObjectID(std::int64_t Value) {
    if (TRelationshipData* data = RelationshipData()) data->FTargetID = Value;
}

QString TDbRelation::CheckName() const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->CheckName() : GetName();
}

void TDbRelation::CountUnique(const QString& AName, int& Count) const {
    if (SameText(AName, CheckName())) ++Count;
}

bool TDbRelation::CompareName(const TDesignObject& AObject) const {
    return InTableNameSpace(AObject) && SameText(AObject.CheckName(), CheckName());
}

QString TDbRelation::ScriptValue(const QString& Tag) const {
    const TRelationshipData* data = RelationshipData();
    return data ? data->ScriptValue(Tag) : TDbConnector::ScriptValue(Tag);
}

void TDbRelation::GenerateDDL(TDDL& Target) const {
    Target.Clear();
    if (const TRelationshipData* data = RelationshipData()) data->GenerateDDL(Target);
}

bool TDbRelation::Identifying() const {
    const TRelationshipData* data = RelationshipData();
    return data && data->Identifying();
}

void TDbRelation::Update() {
    if (TRelationshipData* data = RelationshipData()) data->Update();
}

void TDbRelation::SyncForeignKey() {
    if (TRelationshipData* data = RelationshipData()) {
        data->UpdateMandatoryFlag();
        data->SynchronizeParentKey();
    }
}

void TDbRelation::ConnectByName(TDesignObjectList& List) {
    TDbConnector::ConnectByName(List);
    if (TRelationshipData* data = RelationshipData()) data->UpdateMandatoryFlag();
}

void TDbRelation::ResetLabels() {
    FSourceLabel.Offset = FTargetLabel.Offset = FCaption.Offset = QPoint();
}

void TDbRelation::SetDefaultStyle() {
    FFontData.clear();
    ResetFields<TDbRelation>(*this, kFormat);
}

// A relationship whose tables are not linked (pasted, waiting for ConnectByName) passes on the names
// it was pasted with, so that copying it again keeps them.
void TDbRelation::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    TDbConnector::WriteXML(*element);
    const TInterfaceControl* designer = Designer();
    if (designer && designer->DesignerState().testFlag(TDesignerState::dsClipboard)) {
        const TTableData* parent = SourceTable();
        const TTableData* child = TargetTable();
        element->WriteString(kSourceName, parent ? parent->Name() : SourceName);
        element->WriteString(kTargetName, child ? child->Name() : TargetName);
    }
    element->WriteBoolean(kGenDDL, FGenerateDB);
    WriteOffset(*element, kCaptionOffset, FCaption);
    WriteOffset(*element, kSourceOffset, FSourceLabel);
    WriteOffset(*element, kTargetOffset, FTargetLabel);
    WriteFormatXML(*element);
}

void TDbRelation::ReadXML(const TXMLNode& Node) {
    TDbConnector::ReadXML(Node);
    const TInterfaceControl* designer = Designer();
    const TDesignerStates state = designer ? designer->DesignerState() : TDesignerStates();
    if (state.testFlag(TDesignerState::dsClipboard) && !state.testFlag(TDesignerState::dsRestoreXML)) {
        SetSourceObjectID(0);
        SetTargetObjectID(0);
        SourceName = Node.ReadString(kSourceName, QString());
        TargetName = Node.ReadString(kTargetName, QString());
    }
    FGenerateDB = Node.ReadBoolean(kGenDDL, FGenerateDB);
    ReadOffset(Node, kCaptionOffset, FCaption);
    ReadOffset(Node, kSourceOffset, FSourceLabel);
    ReadOffset(Node, kTargetOffset, FTargetLabel);
    ReadFormatXML(Node);
}

void TDbRelation::WriteFormatXML(TXMLNode& Node) const {
    TDbConnector::WriteFormatXML(Node);
    WriteFields<TDbRelation>(*this, Node, kFormat);
}

void TDbRelation::ReadFormatXML(const TXMLNode& Node) {
    TDbConnector::ReadFormatXML(Node);
    ReadFields<TDbRelation>(*this, Node, kFormat);
}
