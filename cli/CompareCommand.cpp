// entiva-cli compare: the differences between a model and another model (or a database read into a
// model), and the alter script that brings the other side in line with the model.
#include "CliArgs.h"
#include "Commands.h"
#include "SchemaFolder.h"

#include "compare/CompareObjectList.h"
#include "diagram/DbDesigner.h"
#include "foundation/TextFile.h"
#include "model/DbTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QSet<QString> kCompareOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                       QStringLiteral("--alter-script"), QStringLiteral("--connect")};
const QSet<QString> kCompareFlags = {QStringLiteral("--json")};

// The other side of the comparison and whether it was read from a database (then the filters of a
// database comparison apply).
struct TCompareTarget {
    std::unique_ptr<TDbDesigner> Document;
    bool FromDatabase = false;
    QStringList ExcludeList;
};

TCompareTarget OpenTarget(const CliArgs& args) {
    if (args.Has(QStringLiteral("--connect"))) {
        if (args.Positional().size() != 1)
            throw UsageError{
                QStringLiteral("compare takes a model file and either --connect URL or a second model")};
        throw UsageError{QStringLiteral("--connect: comparing with a database is not available yet")};
    }
    if (args.Positional().size() != 2)
        throw UsageError{
            QStringLiteral("compare needs a model file and a second model file (or --connect URL)")};
    return {LoadModel(args, args.Positional().at(1)), false, {}};
}

QJsonObject ItemJson(const TCompareObject& item) {
    const TTableData* table = item.FSourceTBL ? item.FSourceTBL : item.FTargetTBL;
    QJsonObject json{{"direction", item.FDirection}, {"kind", item.GetTypeName()}, {"name", item.FName}};
    if (table && item.FObjectType != TCompareObjectType::cotTable) json.insert("table", table->Name());
    return json;
}

} // namespace

int CompareCommand(const QStringList& argList) {
    const CliArgs args(argList, kCompareOptions, kCompareFlags);
    if (args.Positional().isEmpty()) throw UsageError{QStringLiteral("compare needs a model file")};
    const std::unique_ptr<TDbDesigner> model = LoadModel(args, args.Positional().front());
    TCompareTarget target = OpenTarget(args);

    TCompareObjectList list(*model, *target.Document);
    list.Compare(target.FromDatabase, target.ExcludeList);

    if (args.Has(QStringLiteral("--alter-script"))) {
        list.CheckAll();
        QString script;
        list.GetAlterScript(script);
        WriteTextFile(args.Value(QStringLiteral("--alter-script")), script);
        for (const QString& warning : list.Warnings())
            Err(QStringLiteral("%1: warning: %2").arg(args.Value(QStringLiteral("--alter-script")), warning));
    }

    if (args.Has(QStringLiteral("--json"))) {
        QJsonArray items;
        for (int i = 0; i < list.Count(); ++i)
            items.append(ItemJson(*list.Item(i)));
        Out(QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        for (int i = 0; i < list.Count(); ++i) {
            const TCompareObject& item = *list.Item(i);
            Out(item.FDirection + u'\t' + item.GetTypeName() + u'\t' + item.QualifiedName());
        }
    }
    return list.Count() == 0 ? ExitOk : ExitProblems;
}
