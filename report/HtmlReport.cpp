/*
 * Writes a static HTML report of a database model into a report folder. It produces one page for
 * each table, view, routine, domain, sequence and diagram, plus an index page, a validation page,
 * two shared assets and a JavaScript search index. TReportWriter::Run works in two phases. First,
 * Collect walks the designer's lists once: it gives every object a unique page name and builds the
 * cross-reference maps (foreign keys by child and by parent, domain and counter uses, and the
 * diagrams that draw each object). Then the Write* methods render pages that link to each other
 * through those maps. Every page goes through WritePage, and Write calls the folder's Commit only
 * after Run has returned without throwing.
 */
#include "HtmlReport.h"

#include "ReportFolder.h"

#include "checks/ModelValidation.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/PageExport.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"
#include "model/DDL.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Model.h"
#include "model/Sequence.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

namespace HtmlReport {

// Lower-cases the name and keeps only a-z, 0-9, '-' and '_'. Each run of other characters becomes
// a single '_'. For example, "Order Items (old)" gives "order_items_old_" in the loop and
// "order_items_old" after trimming. A non-ASCII letter becomes '_' even after lowering, because it
// is not in the kept ranges.
QString SafeFileStem(const QString& Name) {
    QString stem;
    stem.reserve(Name.size());
    for (const QChar c : Name) {
        const char16_t u = c.toLower().unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (plain)
            stem += QChar(u);
        else if (!stem.endsWith(u'_'))
            stem += u'_';
    }
    // Leading underscores go before the cut, so the 64 characters count from the first kept
    // character. Trailing ones go after it, because the cut itself can end on '_'.
    while (stem.startsWith(u'_'))
        stem.remove(0, 1);
    stem.truncate(64);
    while (stem.endsWith(u'_'))
        stem.chop(1);
    // A name with no kept character, such as "***" or an empty name, gives "object". TFileNames
    // then makes it unique, as "table-object", "table-object-2" and so on.
    return stem.isEmpty() ? QStringLiteral("object") : stem;
}

namespace {

// Every model text goes through this before it enters markup. Values handed to Properties and
// WritePage bodies are expected to be escaped already, or to be markup built here.
QString Esc(const QString& Text) {
    return Text.toHtmlEscaped();
}

// A JavaScript string literal that no text can end early: quotes, backslashes, control characters,
// the line separators and the characters of markup are written as escapes.
QString JsString(const QString& Text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\')
            out += u'\\', out += c;
        else if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 || u == 0x2029 || u == 0x7f)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

// Unique page names, compared without regard to case (file systems that ignore case hold them apart).
class TFileNames {
public:
    // Reserves the stems of the two fixed pages, so Allocate never hands them out.
    TFileNames() { FTaken << QStringLiteral("index") << QStringLiteral("validation"); }
    // Returns a stem without an extension; callers add ".html" or ".svg". SafeFileStem
    // lower-cases, which makes names that differ only in case collide on purpose. For example,
    // tables "Orders" and "ORDERS" get "table-orders" and "table-orders-2".
    QString Allocate(const QString& Prefix, const QString& Name) {
        const QString stem = Prefix + u'-' + SafeFileStem(Name);
        QString name = stem;
        // The counter starts at 2, so the first repeat is "-2". If that is taken too, for example
        // by an object literally named "orders-2", the loop goes on to "-3".
        for (int n = 2; FTaken.contains(name); ++n)
            name = stem + u'-' + QString::number(n);
        FTaken.insert(name);
        return name;
    }

private:
    QSet<QString> FTaken;
};

// Returns a table cell either way, so every row keeps the same number of cells.
QString Flag(bool Value) {
    return Value ? QStringLiteral("<td class=\"flag\">&#10003;</td>")
                 : QStringLiteral("<td class=\"flag\"></td>");
}

QString CardinalityText(TCardinality C) {
    switch (C) {
    case TCardinality::ZeroOrMore:
        return QStringLiteral("zero or more");
    case TCardinality::OneOrMore:
        return QStringLiteral("one or more");
    case TCardinality::ZeroOrOne:
        return QStringLiteral("zero or one");
    case TCardinality::ExactlyOne:
        return QStringLiteral("exactly one");
    }
    // Reached only for a value outside the listed cases; the cardinality cell is then empty.
    return {};
}

// Runs the callback on a fresh TDDL and returns its create statements followed by its comment
// statements. An EntivaError thrown while generating becomes a single SQL comment line, so one
// object that cannot be generated does not stop the report. Other exception types propagate out of
// Run.
QString DdlText(const std::function<void(TDDL&)>& Generate) {
    try {
        TDDL ddl;
        Generate(ddl);
        return ddl.CreateDDL + ddl.CommentDDL;
    } catch (const EntivaError& e) {
        return QStringLiteral("-- The statements could not be generated: ") + e.message() + u'\n';
    }
}

// The key of an object in the maps below: model data (tables, views, routine groups) and model objects
// (routines, domains, sequences) each through their own base, as the design objects hand them over.
const void* Key(const TObjectData* Data) {
    return Data;
}
const void* Key(const TInterfaceObject* Object) {
    return Object;
}

// One row of the search index: a kind word, a display name, a page file and an optional anchor
// within that page.
struct TIndexEntry {
    QString Kind, Name, File, Anchor;
};

// Used once per report. Run calls Collect before any Write* method, because the writers only look
// up the page names, anchors and uses that Collect stored.
class TReportWriter {
public:
    TReportWriter(TDbDesigner& Designer, const TTextMeasurer& Measurer, const THtmlReportOptions& Options,
                  TReportFolder& Folder)
        : FDesigner(Designer), FMeasurer(Measurer), FOptions(Options), FFolder(Folder) {}

    void Run();

private:
    void Collect();
    void WriteAssets();
    void WritePage(const QString& File, const QString& Title, const QString& Body);
    QString Link(const QString& File, const QString& Text, const QString& Anchor = {}) const;
    QString TableLink(const TTableData* Table) const;
    QString ObjectLink(const QString& Name) const; // a table or view by name, else the name
    QString Properties(const std::vector<std::pair<QString, QString>>& Rows) const;
    QString CommentBlock(const QString& Text) const;
    QString DdlBlock(const QString& Ddl) const;
    QString DiagramsOf(const TObjectData* Data) const;
    void Entry(const QString& Kind, const QString& Name, const QString& File, const QString& Anchor = {});

    void WriteIndex();
    void WriteTable(const TTableData& Table);
    void WriteView(const TViewData& View);
    void WriteRoutine(const TRoutine& Routine, const TRoutineGroupData& Group);
    void WriteDomain(const TDomain& Domain);
    void WriteSequence(const TSequence& Sequence);
    void WriteDiagram(int Index);
    void WriteValidation();
    void WriteSearchIndex();

    // These references are held, not copied, so the designer, measurer, options and folder must
    // outlive the writer. Write keeps all four alive for its whole call.
    TDbDesigner& FDesigner;
    const TTextMeasurer& FMeasurer;
    const THtmlReportOptions& FOptions;
    TReportFolder& FFolder;
    // Set at the start of Run. Every page's title and header show it.
    QString FTitle;
    TFileNames FNames;

    // Filled by Collect in the designer's list order. This order is also the order of the pages'
    // sections and of the index lists.
    std::vector<TTableData*> FTables;
    std::vector<TViewData*> FViews;
    std::vector<std::pair<TRoutineGroupData*, TRoutine*>> FRoutines;
    std::vector<TRoutineGroupData*> FGroups;
    std::vector<TDomain*> FDomains;
    std::vector<TSequence*> FSequences;
    std::vector<TRelationshipData*> FRelations;
    QHash<const void*, QString> FFiles;        // model data, routine, domain, sequence -> page
    QHash<QString, QString> FFilesByName;      // upper-case table or view name -> page
    QHash<const void*, QString> FGroupAnchors; // routine group -> anchor of the index
    QHash<const TTableData*, std::vector<TRelationshipData*>> FParents;  // child -> its foreign keys
    QHash<const TTableData*, std::vector<TRelationshipData*>> FChildren; // parent -> foreign keys to it
    // The int is the column's position in the table, which WriteDomain turns into the row anchor
    // "col-N".
    QHash<QString, std::vector<std::pair<const TTableData*, int>>> FDomainUses;      // upper name -> columns
    QHash<QString, std::vector<std::pair<const TTableData*, QString>>> FCounterUses; // upper name -> triggers
    // The page indices ascend, with no index repeated for one object.
    QHash<const void*, std::vector<int>> FPagesOf; // model data -> the diagrams that draw it
    // One stem without an extension per design page, at the same index as in DesignPages.
    std::vector<QString> FDiagramFiles;
    // Appended by Entry while pages are written. WriteSearchIndex reads it, so it must run after
    // every page writer.
    std::vector<TIndexEntry> FIndex;
    // Set by WriteValidation and shown by WriteIndex, which is why validation is written before
    // the index.
    int FFindings = 0;
};

// The title falls back from the trimmed model title, to the file's complete base name, to "Model".
// For example, "shop.v2.model" gives "shop.v2".
void TReportWriter::Run() {
    FTitle = FDesigner.Model()->FTitle.trimmed();
    if (FTitle.isEmpty()) FTitle = QFileInfo(FDesigner.FileName()).completeBaseName();
    if (FTitle.isEmpty()) FTitle = QStringLiteral("Model");
    // Must come first: pages link to objects that are written later, so every page name has to
    // exist before the first page is rendered.
    Collect();
    WriteAssets();
    for (const TTableData* table : FTables)
        WriteTable(*table);
    for (const TViewData* view : FViews)
        WriteView(*view);
    for (const auto& [group, routine] : FRoutines)
        WriteRoutine(*routine, *group);
    for (const TDomain* domain : FDomains)
        WriteDomain(*domain);
    for (const TSequence* sequence : FSequences)
        WriteSequence(*sequence);
    for (int i = 0; i < int(FDiagramFiles.size()); ++i)
        WriteDiagram(i);
    // Validation goes before the index for FFindings. The search index goes last, because every
    // Entry call happens inside the page writers.
    WriteValidation();
    WriteIndex();
    WriteSearchIndex();
    FFolder.Add(MarkerFile, QByteArrayLiteral("entiva-report\n"));
}

// Within each kind, page names are allocated in list order, so the object that comes first keeps
// the plain name. Kinds use different prefixes and cannot collide with each other.
void TReportWriter::Collect() {
    const TObjectDataList& tables = *FDesigner.TableDataList();
    for (int i = 0; i < tables.Count(); ++i) {
        // The cast takes every item of this list to be a table.
        auto* table = static_cast<TTableData*>(tables.Item(i));
        FTables.push_back(table);
        const QString file =
            FNames.Allocate(QStringLiteral("table"), table->Name()) + QStringLiteral(".html");
        FFiles.insert(Key(table), file);
        // QHash::insert replaces an existing entry, so a view with the same upper-case name
        // replaces the table here. Name lookups then lead to the view.
        FFilesByName.insert(table->Name().toUpper(), file);
        for (int c = 0; c < table->Columns()->Count(); ++c) {
            const TColumn* column = table->Columns()->Item(c);
            // Uses are keyed by the upper-case domain name, which WriteDomain looks up in the same
            // way.
            if (column->Domain()) FDomainUses[column->Domain()->GetName().toUpper()].emplace_back(table, c);
        }
        for (int t = 0; t < table->Triggers()->Count(); ++t) {
            const TTrigger* trigger = table->Triggers()->Item(t);
            // Only enabled triggers that name a sequence count as a use of that sequence.
            if (trigger->FAI_Enabled && !trigger->FAI_Sequence.isEmpty())
                FCounterUses[trigger->FAI_Sequence.toUpper()].emplace_back(table, trigger->GetName());
        }
    }
    const TObjectDataList& views = *FDesigner.ViewDataList();
    for (int i = 0; i < views.Count(); ++i) {
        auto* view = static_cast<TViewData*>(views.Item(i));
        FViews.push_back(view);
        const QString file = FNames.Allocate(QStringLiteral("view"), view->Name()) + QStringLiteral(".html");
        FFiles.insert(Key(view), file);
        FFilesByName.insert(view->Name().toUpper(), file);
    }
    const TObjectDataList& groups = *FDesigner.RoutineGroupDataList();
    for (int i = 0; i < groups.Count(); ++i) {
        auto* group = static_cast<TRoutineGroupData*>(groups.Item(i));
        FGroups.push_back(group);
        // Anchors are numbered from 1 by list position. They do not go through FNames, because
        // they are ids inside index.html, not file names.
        FGroupAnchors.insert(Key(group), QStringLiteral("group-%1").arg(i + 1));
        for (int r = 0; r < group->FRoutines.Count(); ++r) {
            TRoutine* routine = group->FRoutines.Item(r);
            FRoutines.emplace_back(group, routine);
            FFiles.insert(Key(routine), FNames.Allocate(QStringLiteral("routine"), routine->GetName()) +
                                            QStringLiteral(".html"));
        }
    }
    for (int i = 0; i < FDesigner.Domains()->Count(); ++i) {
        TDomain* domain = FDesigner.Domains()->Item(i);
        FDomains.push_back(domain);
        FFiles.insert(Key(domain),
                      FNames.Allocate(QStringLiteral("domain"), domain->GetName()) + QStringLiteral(".html"));
    }
    for (int i = 0; i < FDesigner.Sequences()->Count(); ++i) {
        TSequence* sequence = FDesigner.Sequences()->Item(i);
        FSequences.push_back(sequence);
        // Generators and sequences share one list but get different prefixes, and so different
        // pages.
        const bool generator = sequence->CounterType() == TCounterType::aitGenerator;
        FFiles.insert(Key(sequence),
                      FNames.Allocate(generator ? QStringLiteral("generator") : QStringLiteral("sequence"),
                                      sequence->GetName()) +
                          QStringLiteral(".html"));
    }
    const TObjectDataList& relations = *FDesigner.RelationshipDataList();
    for (int i = 0; i < relations.Count(); ++i) {
        auto* relation = static_cast<TRelationshipData*>(relations.Item(i));
        FRelations.push_back(relation);
        // The target table is the child that holds the foreign key, and the source table is the
        // parent. A missing end simply leaves the relation out of that map.
        if (const TTableData* child = relation->TargetTable()) FParents[child].push_back(relation);
        if (const TTableData* parent = relation->SourceTable()) FChildren[parent].push_back(relation);
    }
    const TDesignPages& pages = *FDesigner.DesignPages();
    for (int p = 0; p < pages.Count(); ++p) {
        const TDesignPage& page = *pages.Item(p);
        // Stored without an extension; the diagram's .html and .svg files share this stem.
        FDiagramFiles.push_back(FNames.Allocate(QStringLiteral("diagram"), page.Name()));
        const TDesignObjectList& objects = page.ObjectList();
        for (int i = 0; i < objects.Count(); ++i)
            if (const TObjectData* data = objects.Item(i)->Data()) {
                std::vector<int>& on = FPagesOf[Key(data)];
                // p only grows, so checking the last element is enough. Data drawn twice on one
                // page is listed once.
                if (on.empty() || on.back() != p) on.push_back(p);
            }
    }
}

// Each asset is chosen on its own. The template folder's copy is used if the option is set and
// that file exists; otherwise the shipped copy in the common data folder's "report" subfolder is
// used. So a template folder holding only report.css still gets the shipped search.js.
void TReportWriter::WriteAssets() {
    const QString shipped = QDir(CommonDataDir()).filePath(QStringLiteral("report"));
    for (const QString& name : {QStringLiteral("report.css"), QStringLiteral("search.js")}) {
        QString path = QDir(FOptions.TemplateFolder).filePath(name);
        if (FOptions.TemplateFolder.isEmpty() || !QFileInfo::exists(path))
            path = QDir(shipped).filePath(name);
        FFolder.Add(name, ReadFileBytes(path));
    }
}

// Wraps a body in the shared head, header, navigation and footer, and stores it as UTF-8, matching
// the meta charset. The navigation anchors are the ids that WriteIndex gives its sections. The
// body is inserted as it is, so callers escape model text themselves. All hrefs are relative file
// names, so every page sits in one flat folder.
void TReportWriter::WritePage(const QString& File, const QString& Title, const QString& Body) {
    QString html;
    html.reserve(Body.size() + 2048);
    html +=
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>") +
        Esc(Title) + QStringLiteral(" - ") + Esc(FTitle) +
        QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"report.css\">\n"
                       "<script src=\"search.js\" defer></script>\n</head>\n<body>\n<header class=\"bar\">"
                       "<a class=\"home\" href=\"index.html\">") +
        Esc(FTitle) +
        QStringLiteral(
            "</a><nav><a href=\"index.html#diagrams\">Diagrams</a><a href=\"index.html#tables\">Tables</a>"
            "<a href=\"index.html#views\">Views</a><a href=\"index.html#routines\">Routines</a>"
            "<a href=\"index.html#domains\">Domains</a><a href=\"index.html#sequences\">Sequences</a>"
            "<a href=\"validation.html\">Validation</a></nav>"
            "<div class=\"search\"><input id=\"search\" type=\"search\" placeholder=\"Search (/)\" "
            "aria-label=\"Search\" autocomplete=\"off\"><ol id=\"search-results\"></ol></div>"
            "</header>\n<main>\n") +
        Body +
        QStringLiteral("</main>\n<footer>Entiva %1 HTML report of %2</footer>\n</body>\n</html>\n")
            .arg(Esc(TConfig::CurrentVersion), Esc(QFileInfo(FDesigner.FileName()).fileName()));
    FFolder.Add(File, html.toUtf8());
}

// Escapes both the file and the text, and adds '#' only when there is an anchor. For example,
// ("table-a.html", "A", "col-2") gives <a href="table-a.html#col-2">A</a>.
QString TReportWriter::Link(const QString& File, const QString& Text, const QString& Anchor) const {
    return QStringLiteral("<a href=\"") + Esc(File) + (Anchor.isEmpty() ? QString() : u'#' + Esc(Anchor)) +
           QStringLiteral("\">") + Esc(Text) + QStringLiteral("</a>");
}

QString TReportWriter::TableLink(const TTableData* Table) const {
    // A relation with a missing end shows this placeholder instead of a link.
    if (!Table) return QStringLiteral("<span class=\"muted\">(missing)</span>");
    return Link(FFiles.value(Key(Table)), Table->Name());
}

// Matches case-insensitively through the upper-case map. Names that are not a table or view come
// out as plain escaped text.
QString TReportWriter::ObjectLink(const QString& Name) const {
    const auto it = FFilesByName.constFind(Name.toUpper());
    return it == FFilesByName.constEnd() ? Esc(Name) : Link(*it, Name);
}

// A row whose value is empty is left out, so an empty string means "not set". For example, "Not
// null" appears only for a required domain. Values are inserted raw because some of them are
// links.
QString TReportWriter::Properties(const std::vector<std::pair<QString, QString>>& Rows) const {
    QString html = QStringLiteral("<table class=\"grid props\">\n");
    for (const auto& [name, value] : Rows)
        if (!value.isEmpty())
            html += QStringLiteral("<tr><th>") + Esc(name) + QStringLiteral("</th><td class=\"pre\">") +
                    value + QStringLiteral("</td></tr>\n");
    return html + QStringLiteral("</table>\n");
}

QString TReportWriter::CommentBlock(const QString& Text) const {
    // Text that is empty or only whitespace yields no block at all.
    return Text.trimmed().isEmpty()
               ? QString()
               : QStringLiteral("<div class=\"comment\">") + Esc(Text.trimmed()) + QStringLiteral("</div>\n");
}

// No DDL means no heading either. CR LF pairs become single line breaks before escaping.
QString TReportWriter::DdlBlock(const QString& Ddl) const {
    if (Ddl.trimmed().isEmpty()) return {};
    QString text = Ddl;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QStringLiteral("<h2 id=\"ddl\">DDL</h2>\n<pre><code>") + Esc(text.trimmed()) +
           QStringLiteral("</code></pre>\n");
}

// Returns comma-separated links to the pages that draw the object, or an empty string, which
// Properties then drops. Each link's text is the page's current name at index p.
QString TReportWriter::DiagramsOf(const TObjectData* Data) const {
    const auto it = FPagesOf.constFind(Key(Data));
    if (it == FPagesOf.constEnd()) return {};
    QStringList links;
    for (const int p : *it)
        links << Link(FDiagramFiles[size_t(p)] + QStringLiteral(".html"),
                      FDesigner.DesignPages()->Item(p)->Name());
    return links.join(QStringLiteral(", "));
}

void TReportWriter::Entry(const QString& Kind, const QString& Name, const QString& File,
                          const QString& Anchor) {
    FIndex.push_back({Kind, Name, File, Anchor});
}

// The sections come in a fixed order: columns, keys, foreign keys, referencing tables, checks,
// triggers and DDL. Row anchors are numbered from 1 (col-N, key-N, fk-N, ref-N, trigger-N).
// WriteDomain's use links depend on the col-N form.
void TReportWriter::WriteTable(const TTableData& Table) {
    const QString file = FFiles.value(Key(&Table));
    Entry(QStringLiteral("table"), Table.Name(), file);
    QString html = QStringLiteral("<h1><span class=\"kind\">Table</span>") + Esc(Table.Name()) +
                   QStringLiteral("</h1>\n") + CommentBlock(Table.Comment()) +
                   Properties({{QStringLiteral("Diagrams"), DiagramsOf(&Table)},
                               {QStringLiteral("Storage"), Esc(Table.FStorage)}});

    const TColumns& columns = *Table.Columns();
    html += QStringLiteral(
        "<h2 id=\"columns\">Columns</h2>\n<table "
        "class=\"grid\"><thead><tr><th>#</th><th>Name</th><th>Type</th>"
        "<th>PK</th><th>FK</th><th>NN</th><th>AI</th><th>Default</th><th>Description</th></tr></thead>\n");
    // Columns are matched by upper-case name, and the first relation that names a column wins. For
    // example, with two foreign keys on CUSTOMER_ID, the cell links to the first one's parent
    // table.
    QHash<QString, QString> parentOf; // upper-case child column -> link to the parent table
    for (const TRelationshipData* relation : FParents.value(&Table))
        for (const QString& column : relation->TargetColumns())
            if (!parentOf.contains(column.toUpper()))
                parentOf.insert(column.toUpper(), TableLink(relation->SourceTable()));
    for (int c = 0; c < columns.Count(); ++c) {
        const TColumn& column = *columns.Item(c);
        const QString anchor = QStringLiteral("col-%1").arg(c + 1);
        Entry(QStringLiteral("column"), Table.Name() + u'.' + column.GetName(), file, anchor);
        // A column with a domain shows the same type text, but as a link to the domain's page.
        QString type = Esc(column.DataTypeText(true));
        if (const TDomain* domain = column.Domain())
            type = Link(FFiles.value(Key(domain)), column.DataTypeText(true));
        // The FK cell shows a link to the parent when a relation uses the column. It shows the
        // plain mark when only the column's own flag is set, and is empty otherwise.
        const QString parent = parentOf.value(column.GetName().toUpper());
        html += QStringLiteral("<tr id=\"%1\"><td>%2</td><td>").arg(anchor).arg(c + 1) +
                Esc(column.GetName()) + QStringLiteral("</td><td>") + type + QStringLiteral("</td>") +
                Flag(column.PrimaryKey()) +
                (column.ForeignKey() || !parent.isEmpty()
                     ? QStringLiteral("<td class=\"flag\">") +
                           (parent.isEmpty() ? QStringLiteral("&#10003;") : parent) + QStringLiteral("</td>")
                     : Flag(false)) +
                Flag(column.Required()) + Flag(column.AutoIncrement()) + QStringLiteral("<td><code>") +
                Esc(column.GetDataTypeDefValues().GetValue(QStringLiteral("DEFAULT"))) +
                QStringLiteral("</code></td><td class=\"pre\">") + Esc(column.FDescription) +
                QStringLiteral("</td></tr>\n");
    }
    html += QStringLiteral("</table>\n");

    const TIndexKeys& keys = *Table.IndexKeys();
    if (keys.Count() > 0) {
        html += QStringLiteral("<h2 id=\"keys\">Keys and indexes</h2>\n<table "
                               "class=\"grid\"><thead><tr><th>Name</th><th>Kind</th>"
                               "<th>Columns</th><th>Comment</th></tr></thead>\n");
        for (int k = 0; k < keys.Count(); ++k) {
            const TIndexKey& key = *keys.Item(k);
            html += QStringLiteral("<tr id=\"key-%1\"><td>").arg(k + 1) + Esc(key.GetName()) +
                    QStringLiteral("</td><td>") + Esc(key.KeyType()) + QStringLiteral("</td><td>") +
                    Esc(key.ColumnOrderText()) + QStringLiteral("</td><td class=\"pre\">") +
                    Esc(key.FComment) + QStringLiteral("</td></tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }

    // For outgoing rows, the table cell names the parent; for incoming rows, it names the child.
    // Only the outgoing side adds a search entry, so each relation with a child table is indexed
    // once, on the child's page.
    auto relationRows = [&](const std::vector<TRelationshipData*>& Relations, bool Outgoing,
                            const QString& Id) {
        QString rows;
        int n = 0;
        for (const TRelationshipData* relation : Relations) {
            const QString anchor = Id + u'-' + QString::number(++n);
            if (Outgoing) Entry(QStringLiteral("relationship"), relation->Name(), file, anchor);
            QStringList pairs;
            // Pairs the k-th child column with the k-th parent column. For example, ORDER_ID pairs
            // with ID on the parent.
            for (int k = 0; k < relation->KeyCount(); ++k)
                pairs << relation->TargetColumns()[k] + QStringLiteral(" \u2192 ") +
                             relation->SourceColumns()[k];
            QStringList rules;
            // Rules that are not set are left out. Both together read, for example, "on update
            // CASCADE, on delete RESTRICT".
            if (!relation->FUpdateRule.isEmpty())
                rules << QStringLiteral("on update ") + relation->FUpdateRule;
            if (!relation->FDeleteRule.isEmpty())
                rules << QStringLiteral("on delete ") + relation->FDeleteRule;
            rows += QStringLiteral("<tr id=\"") + anchor + QStringLiteral("\"><td>") + Esc(relation->Name()) +
                    QStringLiteral("</td><td>") +
                    TableLink(Outgoing ? relation->SourceTable() : relation->TargetTable()) +
                    QStringLiteral("</td><td>") + Esc(pairs.join(QStringLiteral(", "))) +
                    QStringLiteral("</td><td>") + Esc(CardinalityText(relation->FCardinality)) +
                    (relation->Identifying() ? QStringLiteral(", identifying") : QString()) +
                    QStringLiteral("</td><td>") + Esc(rules.join(QStringLiteral(", "))) +
                    QStringLiteral("</td><td class=\"pre\">") + Esc(relation->Comment()) +
                    QStringLiteral("</td></tr>\n");
        }
        return rows;
    };
    // The %1 becomes "References" for foreign keys or "Table" for referencing tables.
    const QString head = QStringLiteral(
        "<thead><tr><th>Name</th><th>%1</th><th>Columns (child \u2192 parent)</th><th>Cardinality</th>"
        "<th>Rules</th><th>Comment</th></tr></thead>\n");
    // An empty list leaves out the whole section, heading included.
    if (const auto parents = FParents.value(&Table); !parents.empty())
        html += QStringLiteral("<h2 id=\"foreign-keys\">Foreign keys</h2>\n<table class=\"grid\">") +
                head.arg(QStringLiteral("References")) + relationRows(parents, true, QStringLiteral("fk")) +
                QStringLiteral("</table>\n");
    if (const auto children = FChildren.value(&Table); !children.empty())
        html += QStringLiteral("<h2 id=\"referenced-by\">Referenced by</h2>\n<table class=\"grid\">") +
                head.arg(QStringLiteral("Table")) + relationRows(children, false, QStringLiteral("ref")) +
                QStringLiteral("</table>\n");

    const TCheckConstraints& checks = *Table.CheckConstraints();
    if (checks.Count() > 0) {
        html += QStringLiteral(
            "<h2 id=\"checks\">Check constraints</h2>\n<table class=\"grid\"><thead><tr><th>Name</th>"
            "<th>Condition</th><th>Description</th></tr></thead>\n");
        for (int k = 0; k < checks.Count(); ++k) {
            const TCheckConstraint& check = *checks.Item(k);
            html += QStringLiteral("<tr><td>") + Esc(check.GetName()) + QStringLiteral("</td><td><code>") +
                    Esc(check.FCondition) + QStringLiteral("</code></td><td class=\"pre\">") +
                    Esc(check.FDescription) + QStringLiteral("</td></tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    const TTriggers& triggers = *Table.Triggers();
    if (triggers.Count() > 0) {
        html += QStringLiteral("<h2 id=\"triggers\">Triggers</h2>\n");
        for (int k = 0; k < triggers.Count(); ++k) {
            const TTrigger& trigger = *triggers.Item(k);
            Entry(QStringLiteral("trigger"), trigger.GetName(), file,
                  QStringLiteral("trigger-%1").arg(k + 1));
            html += QStringLiteral("<h3 id=\"trigger-%1\">").arg(k + 1) + Esc(trigger.GetName()) +
                    QStringLiteral("</h3>\n") + CommentBlock(trigger.FDesc) + CommentBlock(trigger.FComment) +
                    QStringLiteral("<pre><code>") + Esc(trigger.FCode.trimmed()) +
                    QStringLiteral("</code></pre>\n");
        }
    }

    // The DDL is the table, then each key, each foreign key where this table is the child, and
    // each trigger. Relations therefore appear in the child's DDL only. An error in any part
    // replaces the whole block with DdlText's comment line.
    const QString ddl = DdlText([&](TDDL& Target) {
        Table.GenerateDDL(Target);
        for (int k = 0; k < keys.Count(); ++k) {
            TDDL part;
            keys.Item(k)->GenerateDDL(part);
            Target.Append(part, true);
        }
        for (const TRelationshipData* relation : FParents.value(&Table)) {
            TDDL part;
            relation->GenerateDDL(part);
            Target.Append(part, true);
        }
        for (int k = 0; k < triggers.Count(); ++k) {
            TDDL part;
            triggers.Item(k)->GenerateDDL(part);
            Target.Append(part, true);
        }
    });
    html += DdlBlock(ddl);
    WritePage(file, Table.Name(), html);
}

void TReportWriter::WriteView(const TViewData& View) {
    const QString file = FFiles.value(Key(&View));
    Entry(QStringLiteral("view"), View.Name(), file);
    QString html = QStringLiteral("<h1><span class=\"kind\">View</span>") + Esc(View.Name()) +
                   QStringLiteral("</h1>\n") + CommentBlock(View.Comment()) +
                   Properties({{QStringLiteral("Diagrams"), DiagramsOf(&View)}});
    // The column table appears only when the view has columns. The query section below is always
    // written.
    if (View.FColumns.Count() > 0) {
        html += QStringLiteral(
            "<h2 id=\"columns\">Columns</h2>\n<table "
            "class=\"grid\"><thead><tr><th>#</th><th>Name</th><th>Comment</th></tr></thead>\n");
        for (int c = 0; c < View.FColumns.Count(); ++c) {
            const TDbViewColumn& column = *View.FColumns.Item(c);
            const QString anchor = QStringLiteral("col-%1").arg(c + 1);
            Entry(QStringLiteral("column"), View.Name() + u'.' + column.GetName(), file, anchor);
            html += QStringLiteral("<tr id=\"%1\"><td>%2</td><td>").arg(anchor).arg(c + 1) +
                    Esc(column.GetName()) + QStringLiteral("</td><td class=\"pre\">") + Esc(column.FComment) +
                    QStringLiteral("</td></tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("<h2 id=\"query\">Query</h2>\n<pre><code>") + Esc(View.FSQL.trimmed()) +
            QStringLiteral("</code></pre>\n");
    html += DdlBlock(DdlText([&](TDDL& Target) { View.GenerateDDL(Target); }));
    WritePage(file, View.Name(), html);
}

// The routine page links to its group's anchor on the index. Its diagrams are those that draw the
// group, since routines are placed on pages through their group.
void TReportWriter::WriteRoutine(const TRoutine& Routine, const TRoutineGroupData& Group) {
    const QString file = FFiles.value(Key(&Routine));
    Entry(QStringLiteral("routine"), Routine.GetName(), file);
    QString html =
        QStringLiteral("<h1><span class=\"kind\">Routine</span>") + Esc(Routine.GetName()) +
        QStringLiteral("</h1>\n") + CommentBlock(Routine.FDescription) + CommentBlock(Routine.FComments) +
        Properties({{QStringLiteral("Kind"), Esc(Routine.FRoutineType)},
                    {QStringLiteral("Routine group"),
                     Link(QStringLiteral("index.html"), Group.Name(), FGroupAnchors.value(Key(&Group)))},
                    {QStringLiteral("Diagrams"), DiagramsOf(&Group)}});
    html += QStringLiteral("<h2 id=\"code\">Code</h2>\n<pre><code>") + Esc(Routine.FCreateScript.trimmed()) +
            QStringLiteral("</code></pre>\n");
    html += DdlBlock(DdlText([&](TDDL& Target) { Routine.GenerateDDL(Target); }));
    WritePage(file, Routine.GetName(), html);
}

// "Not null" is shown only as "yes", and the row is dropped when the domain is not required.
void TReportWriter::WriteDomain(const TDomain& Domain) {
    const QString file = FFiles.value(Key(&Domain));
    Entry(QStringLiteral("domain"), Domain.GetName(), file);
    QString html =
        QStringLiteral("<h1><span class=\"kind\">Domain</span>") + Esc(Domain.GetName()) +
        QStringLiteral("</h1>\n") + CommentBlock(Domain.FDescription) + CommentBlock(Domain.FComments) +
        Properties({{QStringLiteral("Type"), Esc(Domain.DisplayText())},
                    {QStringLiteral("Not null"), Domain.FRequired ? QStringLiteral("yes") : QString()},
                    {QStringLiteral("Values"), Esc(Domain.DataTypeDefValues().Lines().join(u'\n'))}});
    // Uses are found by upper-case name, so columns whose domain name differs only in case appear
    // here too. Each link points to the column's row anchor on the table page.
    if (const auto uses = FDomainUses.value(Domain.GetName().toUpper()); !uses.empty()) {
        html += QStringLiteral("<h2 id=\"used-by\">Used by</h2>\n<ul>\n");
        for (const auto& [table, c] : uses)
            html +=
                QStringLiteral("<li>") +
                Link(FFiles.value(Key(table)), table->Name() + u'.' + table->Columns()->Item(c)->GetName(),
                     QStringLiteral("col-%1").arg(c + 1)) +
                QStringLiteral("</li>\n");
        html += QStringLiteral("</ul>\n");
    }
    html += DdlBlock(DdlText([&](TDDL& Target) { Domain.GenerateDDL(Target); }));
    WritePage(file, Domain.GetName(), html);
}

void TReportWriter::WriteSequence(const TSequence& Sequence) {
    const QString file = FFiles.value(Key(&Sequence));
    // The kind word sets both the heading and the search kind, "generator" or "sequence".
    const bool generator = Sequence.CounterType() == TCounterType::aitGenerator;
    const QString kind = generator ? QStringLiteral("Generator") : QStringLiteral("Sequence");
    Entry(kind.toLower(), Sequence.GetName(), file);
    QString html = QStringLiteral("<h1><span class=\"kind\">") + kind + QStringLiteral("</span>") +
                   Esc(Sequence.GetName()) + QStringLiteral("</h1>\n") + CommentBlock(Sequence.FDescription) +
                   CommentBlock(Sequence.FComments);
    std::vector<std::pair<QString, QString>> rows;
    // Every named property of the sequence is listed, and Properties drops the empty ones.
    for (int i = 0; i < Sequence.Properties().Count(); ++i)
        rows.emplace_back(Sequence.Properties().Name(i), Esc(Sequence.Properties().ValueAt(i)));
    html += Properties(rows);
    // Lists the tables whose enabled triggers name this sequence, together with each trigger's
    // name.
    if (const auto uses = FCounterUses.value(Sequence.GetName().toUpper()); !uses.empty()) {
        html += QStringLiteral("<h2 id=\"used-by\">Used by</h2>\n<ul>\n");
        for (const auto& [table, trigger] : uses)
            html += QStringLiteral("<li>") + Link(FFiles.value(Key(table)), table->Name()) +
                    QStringLiteral(": trigger ") + Esc(trigger) + QStringLiteral("</li>\n");
        html += QStringLiteral("</ul>\n");
    }
    html += DdlBlock(DdlText([&](TDDL& Target) { Sequence.GenerateDDL(Target); }));
    WritePage(file, Sequence.GetName(), html);
}

// Writes the page's SVG, with clickable overlays, as its own file, and the same SVG inline in an
// HTML page.
void TReportWriter::WriteDiagram(int Index) {
    TDesignPage& page = *FDesigner.DesignPages()->Item(Index);
    const QString stem = FDiagramFiles[size_t(Index)];
    Entry(QStringLiteral("diagram"), page.Name(), stem + QStringLiteral(".html"));
    QRect area;
    // PageSvg fills area as well. Its top-left is the picture's origin, used below to move the
    // boxes onto the drawing.
    QByteArray svg = PageExport::PageSvg(page, FMeasurer, 100, area);
    // Every box a link to its page: a transparent rectangle over it, above the picture.
    QByteArray links;
    const TDesignObjectList& objects = page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        const TDesignObject& object = *objects.Item(i);
        QString file, anchor;
        // Tables and views link to their own pages, and routine groups link to their anchor on the
        // index. Any other object has no file and gets no overlay.
        if (object.ObjectType() == TDesignObjectType::dotTable ||
            object.ObjectType() == TDesignObjectType::dotView) {
            file = FFiles.value(Key(object.Data()));
        } else if (object.ObjectType() == TDesignObjectType::dotRoutineGroup) {
            file = QStringLiteral("index.html");
            anchor = FGroupAnchors.value(Key(object.Data()));
        }
        if (file.isEmpty()) continue;
        // For example, with the area at (40,20), bounds of (100,60) with size 200x80 become a rect
        // at x=60, y=40 with the same size.
        const QRect r = object.BoundsRect().translated(-area.topLeft());
        // target="_top" makes a click inside the SVG open the page in the whole window.
        links += (QStringLiteral("<a href=\"") + Esc(file) + (anchor.isEmpty() ? QString() : u'#' + anchor) +
                  QStringLiteral("\" target=\"_top\" class=\"box\"><title>") + Esc(object.GetName()) +
                  QStringLiteral("</title><rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#000\" "
                                 "fill-opacity=\"0\"/></a>\n")
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height()))
                     .toUtf8();
    }
    // The links go just before the last closing tag, so they lie above everything drawn. Without
    // that tag, the SVG is written without links.
    const qsizetype end = svg.lastIndexOf("</svg>");
    if (end >= 0) svg.insert(end, links);
    FFolder.Add(stem + QStringLiteral(".svg"), svg);
    // The inline copy starts at the svg element, dropping anything before it, such as an XML
    // declaration. If the element is not found, all the bytes are used.
    const qsizetype start = svg.indexOf("<svg");
    const QString inlineSvg = QString::fromUtf8(start >= 0 ? svg.mid(start) : svg);
    // The count is of all design objects on the page, including those without an overlay.
    const QString html = QStringLiteral("<h1><span class=\"kind\">Diagram</span>") + Esc(page.Name()) +
                         QStringLiteral("</h1>\n") + CommentBlock(page.Comment()) +
                         QStringLiteral("<p class=\"muted\">%1 objects. ").arg(objects.Count()) +
                         Link(stem + QStringLiteral(".svg"), QStringLiteral("The picture alone (SVG)")) +
                         QStringLiteral("</p>\n<div class=\"diagram\">\n") + inlineSvg +
                         QStringLiteral("</div>\n");
    WritePage(stem + QStringLiteral(".html"), page.Name(), html);
}

// Runs validation with the options' filter and reports the counts of errors, warnings and hints.
void TReportWriter::WriteValidation() {
    TValidate writer(FOptions.Filter);
    ValidateObjects(FDesigner, writer);
    FFindings = writer.Count();
    QString html = QStringLiteral("<h1>Validation</h1>\n<p>") +
                   QStringLiteral("%1 error(s), %2 warning(s), %3 hint(s).")
                       .arg(writer.FErrors)
                       .arg(writer.FWarnings)
                       .arg(writer.FHints) +
                   QStringLiteral("</p>\n");
    if (writer.Count() > 0) {
        html +=
            QStringLiteral("<table "
                           "class=\"grid\"><thead><tr><th>Severity</th><th>Id</th><th>Object</th><th>Page</"
                           "th><th>Message</th></tr></thead>\n");
        // The Object cell links to a table or view page when the finding's ID names one. The
        // severity word also gives the cell's class, as "sev-" plus the lower-cased word.
        for (const TWriterItem& item : writer.Items()) {
            const QString severity = SeverityWord(item.Category);
            html += QStringLiteral("<tr><td class=\"sev-") + Esc(severity.toLower()) + QStringLiteral("\">") +
                    Esc(severity) + QStringLiteral("</td><td>") + QString::number(item.MessageID) +
                    QStringLiteral("</td><td>") + ObjectLink(item.ID) + QStringLiteral("</td><td>") +
                    Esc(item.PageName) + QStringLiteral("</td><td class=\"pre\">") + Esc(item.Argument) +
                    QStringLiteral("</td></tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    WritePage(QStringLiteral("validation.html"), QStringLiteral("Validation"), html);
}

// The section ids written here are the targets of every page's navigation and of the routine group
// links.
void TReportWriter::WriteIndex() {
    const TModel& model = *FDesigner.Model();
    const QDateTime created = model.FDateCreated, modified = model.FDateModified;
    // Created, Modified and Database rows are blank, and so dropped, when the date is invalid or
    // there is no schema. The sequence count includes generators.
    QString html =
        QStringLiteral("<h1>") + Esc(FTitle) + QStringLiteral("</h1>\n") + CommentBlock(model.FComments) +
        QStringLiteral("<h2 id=\"model\">Model</h2>\n") +
        Properties(
            {{QStringLiteral("Title"), Esc(model.FTitle)},
             {QStringLiteral("Author"), Esc(model.FAuthor)},
             {QStringLiteral("Copyright"), Esc(model.FCopyright)},
             {QStringLiteral("Version"), Esc(model.FVersion)},
             {QStringLiteral("Database"),
              FDesigner.Schema() ? Esc(FDesigner.Schema()->FSchemaName) : QString()},
             {QStringLiteral("Created"), created.isValid() ? Esc(created.toString(Qt::ISODate)) : QString()},
             {QStringLiteral("Modified"),
              modified.isValid() ? Esc(modified.toString(Qt::ISODate)) : QString()},
             {QStringLiteral("File"), Esc(QFileInfo(FDesigner.FileName()).fileName())},
             {QStringLiteral("Contents"), QStringLiteral("%1 tables, %2 relationships, %3 views, %4 "
                                                         "routines, %5 domains, %6 sequences and generators")
                                              .arg(FTables.size())
                                              .arg(FRelations.size())
                                              .arg(FViews.size())
                                              .arg(FRoutines.size())
                                              .arg(FDomains.size())
                                              .arg(FSequences.size())},
             {QStringLiteral("Validation"),
              Link(QStringLiteral("validation.html"), QStringLiteral("%1 finding(s)").arg(FFindings))}});

    html += QStringLiteral("<h2 id=\"diagrams\">Diagrams</h2>\n<ul>\n");
    for (int p = 0; p < int(FDiagramFiles.size()); ++p)
        html += QStringLiteral("<li>") +
                Link(FDiagramFiles[size_t(p)] + QStringLiteral(".html"),
                     FDesigner.DesignPages()->Item(p)->Name()) +
                QStringLiteral("</li>\n");
    html += QStringLiteral("</ul>\n");

    // Takes any list of item pointers with its own name and comment getters. The heading always
    // shows the count; an empty list gets the heading only. The comment column shows only the
    // first line, trimmed, so "Holds orders.\nSee also..." shows "Holds orders.".
    auto list = [&](const QString& Id, const QString& Title, const auto& Items, const auto& NameOf,
                    const auto& CommentOf) {
        html += QStringLiteral("<h2 id=\"") + Id + QStringLiteral("\">") + Title +
                QStringLiteral(" (%1)</h2>\n").arg(Items.size());
        if (Items.empty()) return;
        html +=
            QStringLiteral("<table class=\"grid\"><thead><tr><th>Name</th><th>Comment</th></tr></thead>\n");
        for (const auto* item : Items)
            html += QStringLiteral("<tr><td>") + Link(FFiles.value(Key(item)), NameOf(item)) +
                    QStringLiteral("</td><td>") + Esc(CommentOf(item).section(u'\n', 0, 0).trimmed()) +
                    QStringLiteral("</td></tr>\n");
        html += QStringLiteral("</table>\n");
    };
    const auto dataName = [](const TObjectData* D) { return D->Name(); };
    const auto dataComment = [](const TObjectData* D) { return D->Comment(); };
    list(QStringLiteral("tables"), QStringLiteral("Tables"), FTables, dataName, dataComment);
    list(QStringLiteral("views"), QStringLiteral("Views"), FViews, dataName, dataComment);

    // Routines are listed under their groups. The headings carry the group-N anchors that routine
    // pages and diagram overlays link to.
    html += QStringLiteral("<h2 id=\"routines\">Routines (%1)</h2>\n").arg(FRoutines.size());
    for (const TRoutineGroupData* group : FGroups) {
        html += QStringLiteral("<h3 id=\"") + FGroupAnchors.value(Key(group)) + QStringLiteral("\">") +
                Esc(group->Name()) + QStringLiteral("</h3>\n") + CommentBlock(group->Comment()) +
                QStringLiteral("<ul>\n");
        for (int r = 0; r < group->FRoutines.Count(); ++r) {
            const TRoutine* routine = group->FRoutines.Item(r);
            html += QStringLiteral("<li>") + Link(FFiles.value(Key(routine)), routine->GetName()) +
                    QStringLiteral(" <span class=\"muted\">") + Esc(routine->FRoutineType) +
                    QStringLiteral("</span></li>\n");
        }
        html += QStringLiteral("</ul>\n");
    }
    list(
        QStringLiteral("domains"), QStringLiteral("Domains"), FDomains,
        [](const TDomain* D) { return D->GetName(); }, [](const TDomain* D) { return D->FDescription; });
    list(
        QStringLiteral("sequences"), QStringLiteral("Sequences and generators"), FSequences,
        [](const TSequence* S) { return S->GetName(); }, [](const TSequence* S) { return S->FDescription; });
    WritePage(QStringLiteral("index.html"), QStringLiteral("Overview"), html);
}

// Writes a script that assigns the search array. Every field goes through JsString, so no name can
// end the string or the script early. The comma after the last row is allowed in a JavaScript
// array literal.
void TReportWriter::WriteSearchIndex() {
    QString js = QStringLiteral(
        "// The search index of the report: [kind, name, page, anchor].\nwindow.EntivaSearchIndex = [\n");
    for (const TIndexEntry& e : FIndex)
        js += u'[' + JsString(e.Kind) + u',' + JsString(e.Name) + u',' + JsString(e.File) + u',' +
              JsString(e.Anchor) + QStringLiteral("],\n");
    js += QStringLiteral("];\n");
    FFolder.Add(QStringLiteral("search-index.js"), js.toUtf8());
}

} // namespace

// The folder is created with the output folder and the force option. Commit runs only after Run
// returns; if Run throws, the exception leaves Write before Commit is reached.
void Write(TDbDesigner& Designer, const TTextMeasurer& Measurer, const THtmlReportOptions& Options) {
    TReportFolder folder(Options.OutputFolder, Options.Force);
    TReportWriter(Designer, Measurer, Options, folder).Run();
    folder.Commit();
}

} // namespace HtmlReport
