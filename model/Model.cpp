#include "Model.h"

#include "foundation/XML.h"

#include <span>
#include <variant>

namespace {

using TMember = std::variant<QString TModel::*, bool TModel::*, int TModel::*>;

struct TModelElement {
    const char* Element;
    TMember Member;
    bool Color = false; // an integer member holding a colour
};

// The simple elements in the order the file has them; the dates and the fields whose absence resets
// them are handled by hand.
const TModelElement kHead[] = {{"TITLE", &TModel::FTitle},
                               {"AUTHOR", &TModel::FAuthor},
                               {"COPYRIGHT", &TModel::FCopyright},
                               {"VERSION", &TModel::FVersion}};

const TModelElement kBody[] = {
    {"DEFAULTPAGEID", &TModel::FDefaultPageID},
    {"DEFAULTFONT", &TModel::FFontData},
    {"DEFAULTCOLOR", &TModel::FPageColor, true},
    {"NOTATION", &TModel::FNotation},
    {"ATTRLEVEL", &TModel::FDisplayLevel},
    {"SHOWRELCAPTION", &TModel::FShowRelCaption},
    {"SHOWRELROLE", &TModel::FShowRelRole},
    {"INDEXES", &TModel::FIndexes},
    {"INDEXCOLUMNS", &TModel::FIndexColumns},
    {"SHOW_TABLE_TRIGGERS", &TModel::FShowTableTriggers},
    {"SHOW_TABLE_CHECKCONSTRAINTS", &TModel::FShowTableCheckConstraints},
    {"PKINDICATOR", &TModel::FPKIndicatorVisible},
    {"PKFLAG", &TModel::FPKIndicator},
    {"FKINDICATOR", &TModel::FFKIndicatorVisible},
    {"FKFLAG", &TModel::FFKIndicator},
    {"NNINDICATOR", &TModel::FNNIndicatorVisible},
    {"NNFLAG", &TModel::FNNIndicator},
    {"DASHLINENIR", &TModel::FDashLineNIR},
    {"MAXVISIBLEROWS", &TModel::FMaxVisibleRows},
    {"CASEDATATYPES", &TModel::FCaseDataTypes},
    {"SHOWDOMAININDICATOR", &TModel::FShowDomainIndicator},
    {"POSTSCRIPTMACROS", &TModel::FPostScriptMacros},
    {"KEYSONLY", &TModel::FKeysOnly},
    {"AUTOCREATEFK", &TModel::FAutoCreateFK},
    {"AUTOCREATEFKINDEX", &TModel::FAutoCreateFKIndex},
    {"AUTODELETEFK", &TModel::FAutoDeleteFK},
    {"REUSEEXISTINGFK", &TModel::FReuseExistingFK},
    {"CASCASERENAMEFK", &TModel::FCascadeRenameFK},
    {"CONVERTDOMAINFK", &TModel::FConvertDomainFK},
    {"REGENERATENAMEFK", &TModel::FRegenerateNameFK},
    {"ORDERPRIMARYKEY", &TModel::FOrderPrimaryKey},
    {"TABLENAMETPL", &TModel::FTableNameTPL},
    {"TABLENCOLUMNAMETPL", &TModel::FTableColumnNameTPL},
    {"PKCONSTRAINTNAMETPL", &TModel::FPKConstraintNameTPL},
    {"INDEXKEYNAMETPL", &TModel::FIndexKeyNameTPL},
    {"CCCONSTRAINTNAMETPL", &TModel::FCCConstraintNameTPL},
    {"TRIGGERNAMETPL", &TModel::FTriggerNameTPL},
    {"FKCONSTRAINTNAMETPL", &TModel::FFKConstraintNameTPL},
    {"FKCONSTRAINTKEYNAMETPL", &TModel::FFKConstraintKeyNameTPL},
    {"ASSTABLENAMETPL", &TModel::FAssociativeTableNameTPL},
    {"VIEWNAMETPL", &TModel::FViewNameTPL},
    {"ROUTINENAMETPL", &TModel::FRoutineNameTPL},
    {"DOMAINNAMETPL", &TModel::FDomainNameTPL},
    {"SEQUENCENAMETPL", &TModel::FSequenceNameTPL},
    {"GENERATORNAMETPL", &TModel::FGeneratorNameTPL},
    {"TRIGGER_AUTOINC_NAME_TPL", &TModel::FTriggerAutoIncNameTPL},
    {"SEQUENCE_AUTOINC_NAME_TPL", &TModel::FSequenceAutoIncNameTPL},
    {"GENERATOR_AUTOINC_NAME_TPL", &TModel::FGeneratorAutoIncNameTPL},
    {"OBJECTSHADOW", &TModel::FObjectShadow},
    {"OBJECTSHADOWCOLOR", &TModel::FObjectShadowColor, true},
    {"OBJECTIMAGES", &TModel::FObjectImages},
    {"OBJECTAUTOSIZE", &TModel::FObjectAutoSize},
    {"SHOWSCHEMANAME", &TModel::FShowSchemaName},
    {"VERTFONTSPACING", &TModel::FVerticalFontSpacing},
    {"BEGINSCRIPT", &TModel::FBeginScript},
    {"BEGINSCRIPTDROP", &TModel::FBeginScriptDrop},
    {"ENDSCRIPT", &TModel::FEndScript},
    {"ENDSCRIPTDROP", &TModel::FEndScriptDrop},
    {"DISPNAMELEN", &TModel::FDispNameLength},
    {"TABCOLDESC", &TModel::FTableColumnDescription},
    {"VIEWCOLUMNS", &TModel::FViewColumns},
    {"VIEWCOLDESC", &TModel::FViewColumnDescription},
};

const QString kModel = QStringLiteral("MODEL");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

void WriteElements(const TModel& model, TXMLNode& node, std::span<const TModelElement> elements) {
    for (const TModelElement& e : elements) {
        const QString tag = QString::fromLatin1(e.Element);
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(model.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    node.WriteString(tag, model.*member);
                else if constexpr (std::is_same_v<T, bool>)
                    node.WriteBoolean(tag, model.*member);
                else if (e.Color)
                    node.WriteColor(tag, model.*member);
                else
                    node.WriteInteger(tag, model.*member);
            },
            e.Member);
    }
}

void ReadElements(TModel& model, const TXMLNode& node, std::span<const TModelElement> elements) {
    for (const TModelElement& e : elements) {
        const QString tag = QString::fromLatin1(e.Element);
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(model.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    model.*member = node.ReadString(tag, model.*member);
                else if constexpr (std::is_same_v<T, bool>)
                    model.*member = node.ReadBoolean(tag, model.*member);
                else if (e.Color)
                    model.*member = node.ReadColor(tag, model.*member);
                else
                    model.*member = node.ReadInteger(tag, model.*member);
            },
            e.Member);
    }
}

QDateTime ReadDate(const TXMLNode& node, const QString& tag) {
    const QDate date = QDate::fromString(node.ReadString(tag, QString()), kDateFormat);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime::currentDateTime();
}

} // namespace

TModel::TModel() : FDateCreated(QDateTime::currentDateTime()), FDateModified(FDateCreated) {}

void TModel::WriteXML(TXMLNode& Node) const {
    TXMLNode& m = *Node.AddUnique(kModel);
    m.WriteString(QStringLiteral("APPVER"), AppVersion);
    WriteElements(*this, m, kHead);
    m.WriteString(QStringLiteral("DBMS"), FSchemaId);
    m.WriteString(QStringLiteral("CREATED"), FDateCreated.date().toString(kDateFormat));
    m.WriteString(QStringLiteral("MODIFIED"), FDateModified.date().toString(kDateFormat));
    m.WriteString(QStringLiteral("COMMENTS"), FComments);
    WriteElements(*this, m, kBody);
}

void TModel::ReadXML(const TXMLNode& Node) {
    const TXMLNode* m = SameText(Node.Name(), kModel) ? &Node : Node.Find(kModel);
    if (!m) return;
    ReadElements(*this, *m, kHead);
    FSchemaId = m->ReadString(u"DBMS", QString());
    FDateCreated = ReadDate(*m, QStringLiteral("CREATED"));
    FDateModified = ReadDate(*m, QStringLiteral("MODIFIED"));
    FComments = m->ReadString(u"COMMENTS", QString());
    ReadElements(*this, *m, kBody);
}

void TModel::LCaseDataType(QString& S) const {
    if (FCaseDataTypes == 1) {
        S = S.toLower();
    } else if (FCaseDataTypes == 2) {
        S = S.toLower();
        if (!S.isEmpty()) S[0] = S[0].toUpper();
    }
}

void TModel::TrimDispName(QString& S) const {
    if (FDispNameLength > 0 && S.size() > FDispNameLength)
        S = S.left(FDispNameLength) + QStringLiteral("...");
}
