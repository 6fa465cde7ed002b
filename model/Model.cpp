/*
 * Keeps the model-wide settings and moves them to and from one "MODEL" element. Two field tables
 * drive the work: kHead and kBody each give a member its element and its default, and the same
 * table resets, writes and reads that member. The dates, "DBMS" and "COMMENTS" are handled by hand
 * between the two tables, in the same order on write and on read. LCaseDataType and TrimDispName
 * apply two of the settings to texts shown in table boxes.
 */
#include "Model.h"

#include "foundation/XMLFields.h"

namespace {

// The simple elements in the order the file has them; the dates and the fields whose absence resets
// them are handled by hand.
const TXMLField<TModel> kHead[] = {{"TITLE", &TModel::FTitle, QString()},
                                   {"AUTHOR", &TModel::FAuthor, QString()},
                                   {"COPYRIGHT", &TModel::FCopyright, QString()},
                                   {"VERSION", &TModel::FVersion, QStringLiteral("Concept")}};

// The third value of each entry is the default that ResetFields gives the member; the entries
// marked TXMLFieldKind::Color are handled as colours rather than as plain values.
const TXMLField<TModel> kBody[] = {
    {"DEFAULTPAGEID", &TModel::FDefaultPageID, 0},
    {"DEFAULTFONT", &TModel::FFontData, DefaultFontData},
    {"DEFAULTCOLOR", &TModel::FPageColor, DefaultPageColor, TXMLFieldKind::Color},
    {"NOTATION", &TModel::FNotation, TNotation::Crowsfeet},
    {"ATTRLEVEL", &TModel::FDisplayLevel, TDisplayLevel::NameAndFullType},
    {"SHOWRELCAPTION", &TModel::FShowRelCaption, true},
    {"SHOWRELROLE", &TModel::FShowRelRole, true},
    {"INDEXES", &TModel::FIndexes, true},
    {"INDEXCOLUMNS", &TModel::FIndexColumns, false},
    {"SHOW_TABLE_TRIGGERS", &TModel::FShowTableTriggers, false},
    {"SHOW_TABLE_CHECKCONSTRAINTS", &TModel::FShowTableCheckConstraints, false},
    {"PKINDICATOR", &TModel::FPKIndicatorVisible, true},
    {"PKFLAG", &TModel::FPKIndicator, QStringLiteral("PK")},
    {"FKINDICATOR", &TModel::FFKIndicatorVisible, true},
    {"FKFLAG", &TModel::FFKIndicator, QStringLiteral("FK")},
    {"NNINDICATOR", &TModel::FNNIndicatorVisible, false},
    {"NNFLAG", &TModel::FNNIndicator, QStringLiteral("NN")},
    {"DASHLINENIR", &TModel::FDashLineNIR, true},
    {"MAXVISIBLEROWS", &TModel::FMaxVisibleRows, 30},
    {"CASEDATATYPES", &TModel::FCaseDataTypes, TDataTypeCase::Upper},
    {"SHOWDOMAININDICATOR", &TModel::FShowDomainIndicator, true},
    {"POSTSCRIPTMACROS", &TModel::FPostScriptMacros, QString()},
    {"KEYSONLY", &TModel::FKeysOnly, false},
    {"AUTOCREATEFK", &TModel::FAutoCreateFK, true},
    {"AUTOCREATEFKINDEX", &TModel::FAutoCreateFKIndex, false},
    {"AUTODELETEFK", &TModel::FAutoDeleteFK, true},
    {"REUSEEXISTINGFK", &TModel::FReuseExistingFK, false},
    {"CASCASERENAMEFK", &TModel::FCascadeRenameFK, false},
    {"CONVERTDOMAINFK", &TModel::FConvertDomainFK, false},
    {"REGENERATENAMEFK", &TModel::FRegenerateNameFK, false},
    {"ORDERPRIMARYKEY", &TModel::FOrderPrimaryKey, false},
    {"TABLENAMETPL", &TModel::FTableNameTPL, QStringLiteral("NEW_TABLE")},
    {"TABLENCOLUMNAMETPL", &TModel::FTableColumnNameTPL, QStringLiteral("NEW_COLUMN")},
    {"PKCONSTRAINTNAMETPL", &TModel::FPKConstraintNameTPL, QStringLiteral("PK_%TABLE_NP%")},
    {"INDEXKEYNAMETPL", &TModel::FIndexKeyNameTPL, QStringLiteral("IX_%TABLE_NP%")},
    {"CCCONSTRAINTNAMETPL", &TModel::FCCConstraintNameTPL, QStringLiteral("CC_%TABLE_NP%")},
    {"TRIGGERNAMETPL", &TModel::FTriggerNameTPL, QStringLiteral("TR_%TABLE_NP%")},
    {"FKCONSTRAINTNAMETPL", &TModel::FFKConstraintNameTPL, QStringLiteral("FK_%TARGET%_%SOURCE%")},
    {"FKCONSTRAINTKEYNAMETPL", &TModel::FFKConstraintKeyNameTPL, QStringLiteral("%SOURCE%_%COLUMN_NAME%")},
    {"ASSTABLENAMETPL", &TModel::FAssociativeTableNameTPL, QStringLiteral("%TARGET%_%SOURCE%")},
    {"VIEWNAMETPL", &TModel::FViewNameTPL, QStringLiteral("NEW_VIEW")},
    {"ROUTINENAMETPL", &TModel::FRoutineNameTPL, QStringLiteral("NEW_ROUTINE")},
    {"DOMAINNAMETPL", &TModel::FDomainNameTPL, QStringLiteral("NEW_DOMAIN")},
    {"SEQUENCENAMETPL", &TModel::FSequenceNameTPL, QStringLiteral("NEW_SEQUENCE")},
    {"GENERATORNAMETPL", &TModel::FGeneratorNameTPL, QStringLiteral("NEW_GENERATOR")},
    {"TRIGGER_AUTOINC_NAME_TPL", &TModel::FTriggerAutoIncNameTPL, QStringLiteral("TR_AI_%TABLE_NP%")},
    {"SEQUENCE_AUTOINC_NAME_TPL", &TModel::FSequenceAutoIncNameTPL, QStringLiteral("SEQ_AI_%TABLE_NP%")},
    {"GENERATOR_AUTOINC_NAME_TPL", &TModel::FGeneratorAutoIncNameTPL, QStringLiteral("GEN_AI_%TABLE_NP%")},
    {"OBJECTSHADOW", &TModel::FObjectShadow, true},
    {"OBJECTSHADOWCOLOR", &TModel::FObjectShadowColor, DefaultShadowColor, TXMLFieldKind::Color},
    {"OBJECTIMAGES", &TModel::FObjectImages, true},
    {"OBJECTAUTOSIZE", &TModel::FObjectAutoSize, true},
    {"SHOWSCHEMANAME", &TModel::FShowSchemaName, true},
    {"VERTFONTSPACING", &TModel::FVerticalFontSpacing, 4},
    {"BEGINSCRIPT", &TModel::FBeginScript, QString()},
    {"BEGINSCRIPTDROP", &TModel::FBeginScriptDrop, QString()},
    {"ENDSCRIPT", &TModel::FEndScript, QString()},
    {"ENDSCRIPTDROP", &TModel::FEndScriptDrop, QString()},
    {"DISPNAMELEN", &TModel::FDispNameLength, 32},
    {"TABCOLDESC", &TModel::FTableColumnDescription, false},
    {"VIEWCOLUMNS", &TModel::FViewColumns, true},
    {"VIEWCOLDESC", &TModel::FViewColumnDescription, false},
};

// ReadXML compares this name with SameText, so a "MODEL" element is found in whatever case the
// file spells it.
const QString kModel = QStringLiteral("MODEL");
// Only the day is stored, so the time of day is lost: a model created in the afternoon reads back
// as created at midnight.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A missing or unreadable date becomes the current time, not an invalid QDateTime. An empty
// element therefore reads as "now".
QDateTime ReadDate(const TXMLNode& node, const QString& tag) {
    const QDate date = QDate::fromString(node.ReadString(tag, QString()), kDateFormat);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime::currentDateTime();
}

} // namespace

// FDateModified is declared after FDateCreated, so it copies an already set value, and a new model
// starts with both dates equal.
TModel::TModel() : FDateCreated(QDateTime::currentDateTime()), FDateModified(FDateCreated) {
    // Head first, then body, as the file orders them. Members outside both tables (FComments,
    // FSchemaId, FDefault) keep their own initial values.
    ResetFields<TModel>(*this, kHead);
    ResetFields<TModel>(*this, kBody);
}

void TModel::WriteXML(TXMLNode& Node) const {
    // Writing into the same parent again reuses its "MODEL" element rather than adding a second
    // one.
    TXMLNode& m = *Node.AddUnique(kModel);
    // ReadXML never reads "APPVER" back; it only records the writing version.
    m.WriteString(QStringLiteral("APPVER"), AppVersion);
    WriteFields<TModel>(*this, m, kHead);
    // Written between the head and body tables so the element order matches what ReadXML expects.
    m.WriteString(QStringLiteral("DBMS"), FSchemaId);
    m.WriteString(QStringLiteral("CREATED"), FDateCreated.date().toString(kDateFormat));
    m.WriteString(QStringLiteral("MODIFIED"), FDateModified.date().toString(kDateFormat));
    m.WriteString(QStringLiteral("COMMENTS"), FComments);
    WriteFields<TModel>(*this, m, kBody);
}

void TModel::ReadXML(const TXMLNode& Node) {
    // Node may be the "MODEL" element itself or its parent. When neither holds one, every field
    // keeps its present value and nothing is reset.
    const TXMLNode* m = SameText(Node.Name(), kModel) ? &Node : Node.Find(kModel);
    if (!m) return;
    ReadFields<TModel>(*this, *m, kHead);
    // A missing "DBMS" clears the schema id rather than keeping the previous one.
    FSchemaId = m->ReadString(u"DBMS", QString());
    FDateCreated = ReadDate(*m, QStringLiteral("CREATED"));
    FDateModified = ReadDate(*m, QStringLiteral("MODIFIED"));
    FComments = m->ReadString(u"COMMENTS", QString());
    ReadFields<TModel>(*this, *m, kBody);
}

// Upper leaves the text exactly as given; only Lower and Proper change it. Proper lowers
// everything and then raises the first character: "VARCHAR" becomes "Varchar".
void TModel::LCaseDataType(QString& S) const {
    if (FCaseDataTypes == TDataTypeCase::Lower) {
        S = S.toLower();
    } else if (FCaseDataTypes == TDataTypeCase::Proper) {
        S = S.toLower();
        // An empty text has no first character to raise, so it is left untouched.
        if (!S.isEmpty()) S[0] = S[0].toUpper();
    }
}

// A length of zero or less turns trimming off. With 32, a 40-character name becomes its first 32
// characters plus "...", 35 in all, so the result can be longer than the limit.
void TModel::TrimDispName(QString& S) const {
    if (FDispNameLength > 0 && S.size() > FDispNameLength)
        S = S.left(FDispNameLength) + QStringLiteral("...");
}
