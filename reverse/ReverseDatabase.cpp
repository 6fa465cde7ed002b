// Reading a whole database into a new model (see ReverseDatabase.h).
#include "ReverseDatabase.h"

#include "ReverseSession.h"

#include "database/Catalog.h"
#include "database/DbSession.h"
#include "database/SessionRegistry.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignerCanvas.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Whether a KIND=NAME line of the exclude list names Object.
bool Excluded(const QStringList& ExcludeList, TReverseKind Kind, const TObjectName& Object) {
    // A line matches when its KIND (any case) is this kind's word and its NAME equals the object's
    // qualified or bare name ignoring case. "TABLE=public.orders" and "table=orders" both exclude
    // public.orders; the bare form excludes an orders table in every schema.
    const QString word = ReverseKindWord(Kind);
    for (const QString& line : ExcludeList) {
        const qsizetype at = line.indexOf(u'=');
        // Lines without "=" or of another kind are passed over; ReverseDatabase has refused
        // malformed lines before this runs.
        if (at < 0 || !SameText(line.left(at).trimmed(), word)) continue;
        const QString name = line.mid(at + 1).trimmed();
        if (SameText(name, Object.Qualified()) || SameText(name, Object.Name)) return true;
    }
    return false;
}

// The first value of Query on the open session, empty when the server does not answer it.
QString ServerAnswer(TLiveSession& Connection, const QString& Query) {
    // A failed query gives an empty text, which MajorMinor turns into 0, so only the entries that
    // need version 0 can be chosen.
    try {
        return Connection.Session().Run([&Query](TDbContext& Context) {
            QSqlQuery q(Context.Database());
            // Only the first column of the first row is read, trimmed.
            return q.exec(Query) && q.next() ? q.value(0).toString().trimmed() : QString();
        });
    } catch (const EntivaError&) {
        return {};
    }
}

// The leading numbers of a version text as one comparable number: "10.11.6-MariaDB" 1011, "3.40.1" 340.
int MajorMinor(const QString& Version) {
    // Leading non-digits are skipped, then the major number and an optional minor one. A missing
    // minor counts as 0 ("12" gives 1200) and text without digits gives 0.
    static const QRegularExpression numbers(QStringLiteral("^\\D*(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = numbers.match(Version);
    return m.hasMatch() ? m.captured(1).toInt() * 100 + m.captured(2).toInt() : 0;
}

// The schemas of one reader's system, newest first, each with the server version (MajorMinor) it needs;
// Version is set to the server's own text.
struct TVersionedSchema {
    // Passed to Registry.FindSchema by DefaultSchemaId.
    const char* SchemaId;
    // The lowest MajorMinor value the server must report; 0 means any version.
    int Since;
};

std::vector<TVersionedSchema> SchemasByVersion(TLiveSession& Connection, QString& Version) {
    // Each list is ordered newest first because DefaultSchemaId takes the first entry whose Since
    // is met: "16.2" gives 1602, which reaches 1200, so POSTGRESQL12.
    switch (Connection.Catalog()) {
    case TCatalogId::PostgreSQL8:
    case TCatalogId::PostgreSQL9:
        Version = ServerAnswer(Connection, QStringLiteral("SHOW server_version"));
        return {{"POSTGRESQL12", 1200}, {"POSTGRESQL9", 0}};
    case TCatalogId::MySQL5:
        Version = ServerAnswer(Connection, QStringLiteral("SELECT VERSION()"));
        // MariaDB is read through the MySQL catalog and told apart only by its version text:
        // "10.11.6-MariaDB" gives 1011, which reaches 1000, so MARIADB10.
        if (Version.contains(QStringLiteral("mariadb"), Qt::CaseInsensitive))
            return {{"MARIADB10", 1000}, {"MYSQL5", 0}};
        return {{"MYSQL8", 800}, {"MYSQL5", 0}};
    case TCatalogId::SQLite3:
        Version = ServerAnswer(Connection, QStringLiteral("SELECT sqlite_version()"));
        // "3.40.1" gives 340, which reaches 337, so SQLITE3_37; "3.31.0" gives 331, so SQLITE3.
        return {{"SQLITE3_37", 337}, {"SQLITE3", 0}};
    case TCatalogId::Firebird2:
        Version =
            ServerAnswer(Connection, QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') "
                                                    "FROM rdb$database"));
        // "3.0.10" gives 300: it falls short of FIREBIRD4's 400 and meets FIREBIRD3.
        return {{"FIREBIRD4", 400}, {"FIREBIRD3", 300}, {"FIREBIRD2", 0}};
    default:
        // Other catalogs give no list, so DefaultSchemaId falls back to the reader's own schema.
        return {};
    }
}

} // namespace

QString DefaultSchemaId(TLiveSession& Connection, const TSchemaRegistry& Registry) {
    QString version;
    const std::vector<TVersionedSchema> schemas = SchemasByVersion(Connection, version);
    // An unreadable version gives 0 here.
    const int have = MajorMinor(version);
    for (const TVersionedSchema& s : schemas)
        if (have >= s.Since && Registry.FindSchema(QString::fromLatin1(s.SchemaId)))
            return QString::fromLatin1(s.SchemaId);
    // Reached when no entry qualifies or none of the qualifying schemas is in the registry.
    return CreateCatalog(Connection.Catalog())->SourceSchemaId();
}

TReverseDatabaseResult ReverseDatabase(TLiveSession& Connection, const TSchemaRegistry& Registry,
                                       const QString& SchemaId, const QStringList& Schemas,
                                       const QStringList& ExcludeList,
                                       const TReverseEngineeringConfig& Options,
                                       const TTextMeasurer& Measurer, TReversePlacement Placement) {
    // Every exclude line is checked before anything is read. The kind loop runs only when "="
    // comes after at least one character, so "orders" and "=orders" stay unknown; "INDEX=x" and
    // "TABLE=" are refused too.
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
    // Held by unique_ptr so that any error raised below frees the half-built model.
    auto document = std::make_unique<TDbDesigner>(Registry);
    if (!document->SetSchema(SchemaId))
        throw EntivaError(QStringLiteral("Unknown database system \"%1\"").arg(SchemaId));
    TReverseDatabaseResult result;
    {
        // The session and the canvas live in this block, so both are gone before the undo history
        // is cleared and the document is handed over.
        TReverseSession session(*document, Connection, Registry);
        session.FOptions = Options;
        session.FPlaceObjects = Placement == TReversePlacement::LaidOut;
        // ReadNames fills one selectable list per kind; excluded objects are then unselected
        // before Run reads the objects.
        session.ReadNames(Schemas);
        for (int k = 0; k < ReverseKindCount; ++k) {
            TSelectObjectList& list = session.List(TReverseKind(k));
            // Names are matched per kind, so "VIEW=x" leaves a table named x selected.
            for (int i = 0; i < list.ItemCount(); ++i)
                if (Excluded(ExcludeList, TReverseKind(k), list.Item(i).Object)) list.SetSelected(i, false);
        }
        session.Run();
        TDesignerCanvas canvas(*document, Measurer);
        // Unplaced boxes are not measured either: without a measurer the document leaves them be.
        if (Placement == TReversePlacement::Unplaced) document->SetMeasurer(nullptr);
        session.Accept(canvas);
        // Log, warnings and the failure count are copied out while the session still exists.
        result.Log = session.LogText();
        result.Warnings = session.Warnings();
        result.Failures = session.Failures();
    }
    // A new model: what it holds is its content, not an edit to undo.
    document->ClearUndoList();
    // The model is marked unmodified as well, so nothing asks to save it before it is changed.
    document->SetModified(false);
    result.Document = std::move(document);
    return result;
}
