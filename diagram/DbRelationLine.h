// A relationship on a page: a connector from the parent table's box to the child table's box with an
// end symbol at each end in the model's notation and three labels (parent role, child role, caption);
// the model data is the shared TRelationshipData.
#pragma once

#include "DbConnector.h"
#include "model/DbRelation.h"

class TDbRelation : public TDbConnector {
public:
    TDbRelation();

    QString TypeName() const override { return QStringLiteral("Relationship"); }
    int ImageIndex() const override { return 20; }
    TObjectDataList* DataList() const override;
    TRelationshipData* RelationshipData() const { return static_cast<TRelationshipData*>(Data()); }
    TTableData* SourceTable() const; // the parent
    TTableData* TargetTable() const; // the child

    std::int64_t SourceObjectID() const override;
    std::int64_t TargetObjectID() const override;
    void SetSourceObjectID(std::int64_t Value) override;
    void SetTargetObjectID(std::int64_t Value) override;

    // The name qualified with the child table's schema part.
    QString CheckName() const override;
    QString BrowserText() const override { return CheckName(); }
    void VisitUniqueNames(const TNameVisitor& Visit) const override;
    // Relationships share one name space with tables and views.
    bool CompareName(const TDesignObject& AObject) const override;
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;
    // Every child column is a primary-key column of the child (computed by Update).
    bool Identifying() const;
    void Update() override;
    // The mandatory flag from the child columns, then the foreign-key columns from the parent key.
    void SyncForeignKey() override;
    // After linking by table names the mandatory flag follows the child's columns.
    void ConnectByName(TDesignObjectList& List) override;
    void ResetLabels() override;

    // --- labels and painting
    // A new route when one is due; the label texts, their visibility (the model's options) and sizes.
    void CalcBounds(const TTextMeasurer& Measurer) override;
    void PlaceLabels() override;
    // The route's bounds with the visible labels.
    QRect GetBoundsRect() const override;
    // The labels (parent role, child role, caption) in that order, then the line.
    // A dragged label moves by its offset; otherwise the dragged segment.
    void MoveObject(TMoveInfo& MoveInfo) override;
    void MoveOffset(int X, int Y) override;
    bool Intersect(const QRect& R) const override;
    // Dashed when not identifying and the model asks for dashed non-identifying lines.
    bool Dashed() const override;
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;
    // Each label by index: 0 parent role, 1 child role, 2 caption.
    TDrawLabel& Label(int Index);
    const TDrawLabel& Label(int Index) const;

    void SetDefaultStyle() override;
    // The connector part; in the clipboard state SOURCENAME and TARGETNAME; GEN_DDL; the six label
    // offsets; the format. Reading a clipboard text (not a snapshot) unlinks the pasted relationship
    // from the IDs of the tables it was copied from: it is linked again by table names.
    void WriteXML(TXMLNode& Node) const override; // appends "RELATION" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    TDrawLabel FSourceLabel; // parent role
    TDrawLabel FTargetLabel; // child role
    TDrawLabel FCaption;
    TColor FTextColor; // with FLineColor, the format: defaults and elements in DbRelationLine.cpp
    bool GenerateFlag() const override { return FGenerateDB; }
    bool FGenerateDB = true;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbRelation>(); }
};
