// Reading a whole database into a new model (see ReverseDatabase.h).
#include "ReverseDatabase.h"

#include "ReverseSession.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignerCanvas.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

namespace {

// Whether a KIND=NAME line of the exclude list names Object.
bool Excluded(const QStringList& ExcludeList, TReverseKind Kind, const TObjectName& Object) {
    const QString word = ReverseKindWord(Kind);
    for (const QString& line : ExcludeList) {
        const qsizetype at = line.indexOf(u'=');
        if (at < 0 || !SameText(line.left(at).trimmed(), word)) continue;
        const QString name = line.mid(at + 1).trimmed();
        if (SameText(name, Object.Qualified()) || SameText(name, Object.Name)) return true;
    }
    return false;
}

} // namespace

TReverseDatabaseResult ReverseDatabase(TConnection& Connection, const TSchemaRegistry& Registry,
                                       const QString& SchemaId, const QStringList& Schemas,
                                       const QStringList& ExcludeList,
                                       const TReverseEngineeringConfig& Options,
                                       const TTextMeasurer& Measurer) {
    for (const QString& line : ExcludeList) {
        const qsizetype at = line.indexOf(u'=');
        bool known = false;
        for (int k = 0; k < ReverseKindCount && at > 0; ++k)
            known = known || SameText(line.left(at).trimmed(), ReverseKindWord(TReverseKind(k)));
        if (!known || line.mid(at + 1).trimmed().isEmpty())
            throw EntivaError(QStringLiteral("\"%1\" is not KIND=NAME with KIND one of TABLE, VIEW, ROUTINE, "
                                             "SEQUENCE, GENERATOR")
                                  .arg(line));
    }
    auto document = std::make_unique<TDbDesigner>(Registry);
    if (!document->SetSchema(SchemaId))
        throw EntivaError(QStringLiteral("Unknown database system \"%1\"").arg(SchemaId));
    TReverseDatabaseResult result;
    {
        TReverseSession session(*document, Connection, Registry);
        session.FOptions = Options;
        session.ReadNames(Schemas);
        for (int k = 0; k < ReverseKindCount; ++k) {
            TSelectObjectList& list = session.List(TReverseKind(k));
            for (int i = 0; i < list.ItemCount(); ++i)
                if (Excluded(ExcludeList, TReverseKind(k), list.Item(i).Object)) list.SetSelected(i, false);
        }
        session.Run();
        TDesignerCanvas canvas(*document, Measurer);
        session.Accept(canvas);
        result.Log = session.LogText();
        result.Warnings = session.Warnings();
        result.Failures = session.Failures();
    }
    // A new model: what it holds is its content, not an edit to undo.
    document->ClearUndoList();
    document->SetModified(false);
    result.Document = std::move(document);
    return result;
}
