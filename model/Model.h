// Model-wide settings of one model document: descriptive information, the scripts framing a generated
// DDL script, diagram display options, foreign-key rules and naming templates. The designer owns one;
// the configuration keeps another as the defaults for new documents.
#pragma once

#include "InterfaceObject.h"
#include "foundation/StrUtils.h"

#include <QDateTime>
#include <QString>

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
    QString FVersion = QStringLiteral("Concept");
    QDateTime FDateCreated;
    QDateTime FDateModified;
    QString FComments;
    QString FPostScriptMacros;
    QString FBeginScript;
    QString FBeginScriptDrop;
    QString FEndScript;
    QString FEndScriptDrop;
    bool FDefault = false;
    QString FFontData = QStringLiteral("Verdana,12,,0,0,-13,clNone");
    TColor FPageColor = 230 | (248 << 8) | (255 << 16);
    int FNotation = 1;
    int FDisplayLevel = 3;
    bool FShowRelCaption = true;
    bool FShowRelRole = true;
    bool FTableColumnDescription = false;
    bool FIndexes = true;
    bool FIndexColumns = false;
    bool FKeysOnly = false;
    bool FShowTableTriggers = false;
    bool FShowTableCheckConstraints = false;
    QString FPKIndicator = QStringLiteral("PK");
    bool FPKIndicatorVisible = true;
    QString FFKIndicator = QStringLiteral("FK");
    bool FFKIndicatorVisible = true;
    QString FNNIndicator = QStringLiteral("NN");
    bool FNNIndicatorVisible = false;
    bool FDashLineNIR = true;
    int FMaxVisibleRows = 30;
    int FCaseDataTypes = 0;
    bool FShowDomainIndicator = true;
    bool FAutoCreateFK = true;
    bool FAutoCreateFKIndex = false;
    bool FAutoDeleteFK = true;
    bool FReuseExistingFK = false;
    bool FConvertDomainFK = false;
    bool FCascadeRenameFK = false;
    bool FRegenerateNameFK = false;
    bool FOrderPrimaryKey = false;
    QString FTableNameTPL = QStringLiteral("NEW_TABLE");
    QString FTableColumnNameTPL = QStringLiteral("NEW_COLUMN");
    QString FPKConstraintNameTPL = QStringLiteral("PK_%TABLE_NP%");
    QString FIndexKeyNameTPL = QStringLiteral("IX_%TABLE_NP%");
    QString FCCConstraintNameTPL = QStringLiteral("CC_%TABLE_NP%");
    QString FTriggerNameTPL = QStringLiteral("TR_%TABLE_NP%");
    QString FFKConstraintNameTPL = QStringLiteral("FK_%TARGET%_%SOURCE%");
    QString FFKConstraintKeyNameTPL = QStringLiteral("%COLUMN_NAME%");
    QString FAssociativeTableNameTPL = QStringLiteral("%TARGET%_%SOURCE%");
    bool FViewColumns = true;
    bool FViewColumnDescription = false;
    QString FViewNameTPL = QStringLiteral("NEW_VIEW");
    QString FRoutineNameTPL = QStringLiteral("NEW_ROUTINE");
    QString FDomainNameTPL = QStringLiteral("NEW_DOMAIN");
    QString FSequenceNameTPL = QStringLiteral("NEW_SEQUENCE");
    QString FGeneratorNameTPL = QStringLiteral("NEW_GENERATOR");
    QString FTriggerAutoIncNameTPL = QStringLiteral("TR_AI_%TABLE_NP%");
    QString FSequenceAutoIncNameTPL = QStringLiteral("SEQ_AI_%TABLE_NP%");
    QString FGeneratorAutoIncNameTPL = QStringLiteral("GEN_AI_%TABLE_NP%");
    bool FObjectShadow = true;
    TColor FObjectShadowColor = 192 | (192 << 8) | (192 << 16);
    bool FObjectImages = true;
    bool FObjectAutoSize = true;
    bool FShowSchemaName = true;
    int FVerticalFontSpacing = 4;
    int FDefaultPageID = 0;
    int FDispNameLength = 32;
    QString FSchemaId;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TModel>(); }
};
