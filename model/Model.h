// Model-wide settings of one model document: descriptive information, the scripts framing a generated
// DDL script, diagram display options, foreign-key rules and naming templates. The designer owns one;
// the configuration keeps another as the defaults for new documents.
#pragma once

#include "InterfaceObject.h"
#include "foundation/StrUtils.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// How relationship lines mark their ends.
enum class TNotation { None = 0, Crowsfeet = 1, Cardinality = 2, ReferentialIntegrity = 3, IDEF1X = 4 };
// What table boxes show of their columns.
enum class TDisplayLevel { HideAll = 0, Name = 1, NameAndType = 2, NameAndFullType = 3 };
// Levels are ordered: each shows what the ones below it show (a level read from a file may lie
// outside the named ones).
inline bool AtLeast(TDisplayLevel Level, TDisplayLevel Minimum) {
    return int(Level) >= int(Minimum);
}
// The letter case of data type texts in boxes.
enum class TDataTypeCase { Upper = 0, Lower = 1, Proper = 2 };

// The look of a page where no model says otherwise.
inline const QString DefaultFontData = QStringLiteral("Verdana,12,,0,0,-13,clNone");
constexpr TColor DefaultPageColor = RGBColor(230, 248, 255);
constexpr TColor DefaultShadowColor = RGBColor(192, 192, 192);

// The defaults of every field with an element come from the table that reads and writes it.
class TModel : public TInterfaceObject {
public:
    TModel();

    QString TypeName() const override { return QStringLiteral("Model Options"); }
    void ReadXML(const TXMLNode& Node) override;  // Node is "MODEL" or holds a "MODEL" child
    void WriteXML(TXMLNode& Node) const override; // finds or appends "MODEL" under Node

    // Display helpers for data type texts and long names.
    void LCaseDataType(QString& S) const;
    void TrimDispName(QString& S) const;

    static inline const QString AppVersion = QStringLiteral("6.0.0");

    QString FTitle;
    QString FAuthor;
    QString FCopyright;
    QString FVersion;
    QDateTime FDateCreated;
    QDateTime FDateModified;
    QString FComments;
    QString FPostScriptMacros;
    QString FBeginScript;
    QString FBeginScriptDrop;
    QString FEndScript;
    QString FEndScriptDrop;
    bool FDefault = false;
    QString FFontData;
    TColor FPageColor;
    TNotation FNotation;
    TDisplayLevel FDisplayLevel;
    bool FShowRelCaption;
    bool FShowRelRole;
    bool FTableColumnDescription;
    bool FIndexes;
    bool FIndexColumns;
    bool FKeysOnly;
    bool FShowTableTriggers;
    bool FShowTableCheckConstraints;
    QString FPKIndicator;
    bool FPKIndicatorVisible;
    QString FFKIndicator;
    bool FFKIndicatorVisible;
    QString FNNIndicator;
    bool FNNIndicatorVisible;
    bool FDashLineNIR;
    int FMaxVisibleRows;
    TDataTypeCase FCaseDataTypes;
    bool FShowDomainIndicator;
    bool FAutoCreateFK;
    bool FAutoCreateFKIndex;
    bool FAutoDeleteFK;
    bool FReuseExistingFK;
    bool FConvertDomainFK;
    bool FCascadeRenameFK;
    bool FRegenerateNameFK;
    bool FOrderPrimaryKey;
    QString FTableNameTPL;
    QString FTableColumnNameTPL;
    QString FPKConstraintNameTPL;
    QString FIndexKeyNameTPL;
    QString FCCConstraintNameTPL;
    QString FTriggerNameTPL;
    QString FFKConstraintNameTPL;
    QString FFKConstraintKeyNameTPL;
    QString FAssociativeTableNameTPL;
    bool FViewColumns;
    bool FViewColumnDescription;
    QString FViewNameTPL;
    QString FRoutineNameTPL;
    QString FDomainNameTPL;
    QString FSequenceNameTPL;
    QString FGeneratorNameTPL;
    QString FTriggerAutoIncNameTPL;
    QString FSequenceAutoIncNameTPL;
    QString FGeneratorAutoIncNameTPL;
    bool FObjectShadow;
    TColor FObjectShadowColor;
    bool FObjectImages;
    bool FObjectAutoSize;
    bool FShowSchemaName;
    int FVerticalFontSpacing;
    int FDefaultPageID;
    int FDispNameLength;
    QString FSchemaId;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TModel>(); }
};
