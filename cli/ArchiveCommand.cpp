// entiva-cli archive: the versions kept in a model's archive (X.nta beside X.ntm): list, add, restore,
// delete. A damaged archive or one of another database system is an error and stays as it is.
#include "CliArgs.h"
#include "Commands.h"
#include "SchemaFolder.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "exchange/Archive.h"
#include "foundation/Errors.h"
#include "model/Model.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Options that take a value; --json is the only flag, given separately in ArchiveCommand.
const QSet<QString> kArchiveOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                       QStringLiteral("--label"), QStringLiteral("--description"),
                                       QStringLiteral("-o")};

// The model's archive as it stands on disk: none is an empty archive.
struct TOpenArchive {
    // A missing file leaves List empty, so list shows nothing and add creates the file on its
    // first save. When the loaded archive reports a ForeignSchemaID, it is refused with an error
    // naming both systems before anything can be saved over it.
    TOpenArchive(const QString& ModelFile, const QString& SchemaID)
        : FileName(ArchiveName(ModelFile)), List(SchemaID) {
        if (!QFileInfo::exists(FileName)) return;
        List.LoadFromFile(FileName);
        if (!List.ForeignSchemaID().isEmpty())
            throw EntivaError(QStringLiteral("%1: the archive holds versions of a model for %2, not for %3")
                                  .arg(FileName, List.ForeignSchemaID(), List.SchemaID()));
    }

    // Number is 1-based, as list prints it. With three versions, "2" gives Item(1), while "0", "4"
    // or "x" is a usage error that names the count.
    TArchive& Entry(const QString& Number) const {
        bool ok = false;
        const int n = Number.toInt(&ok);
        if (!ok || n < 1 || n > List.Count())
            throw UsageError{QStringLiteral("%1: no version %2 (the archive holds %3)")
                                 .arg(FileName, Number)
                                 .arg(List.Count())};
        return *List.Item(n - 1);
    }

    QString FileName;
    TArchiveList List;
};

// Falls back to the stored FDate text when Date() yields no date, so the row still shows
// something.
QString IsoDate(const TArchive& Entry) {
    const std::optional<QDate> date = Entry.Date();
    return date ? date->toString(Qt::ISODate) : Entry.FDate;
}

// Entries are numbered from 1 in archive order, the same numbers that restore and delete take.
int List(const CliArgs& args, const TOpenArchive& archive) {
    if (args.Has(QStringLiteral("--json"))) {
        QJsonArray entries;
        for (int i = 0; i < archive.List.Count(); ++i) {
            const TArchive& entry = *archive.List.Item(i);
            entries.append(QJsonObject{{"number", i + 1},
                                       {"date", IsoDate(entry)},
                                       {"label", entry.FVersion},
                                       {"description", entry.FDescription},
                                       {"formatVersion", entry.FModelVersion}});
        }
        OutJson(QJsonDocument(entries).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    for (int i = 0; i < archive.List.Count(); ++i) {
        const TArchive& entry = *archive.List.Item(i);
        Out(Fields({QString::number(i + 1), IsoDate(entry), entry.FVersion, entry.FDescription}));
    }
    return ExitOk;
}

int Add(const CliArgs& args, TOpenArchive& archive, TDbDesigner& model) {
    const QString label = args.Value(QStringLiteral("--label")).trimmed();
    if (label.isEmpty()) throw UsageError{QStringLiteral("archive add needs --label TEXT (not blank)")};
    // The date comes from ReproducibleNow, so SOURCE_DATE_EPOCH fixes it. The entry is appended,
    // the whole list is saved, and the new count is printed, which is the new entry's number.
    std::unique_ptr<TArchive> entry = ArchiveOf(model, ReproducibleNow().date());
    entry->FVersion = label;
    entry->FDescription = args.Value(QStringLiteral("--description"));
    archive.List.Add(std::move(entry));
    archive.List.SaveToFile(archive.FileName);
    Out(QString::number(archive.List.Count()));
    return ExitOk;
}

// -o is checked before the version number, so a missing -o is reported even when N is also bad.
// The revision is loaded into a fresh designer and saved to the output file; the archive file is
// not written.
int Restore(const CliArgs& args, const TOpenArchive& archive, const QString& number) {
    if (!args.Has(QStringLiteral("-o")))
        throw UsageError{QStringLiteral("archive restore N needs -o OUT.ntm")};
    const TArchive& entry = archive.Entry(number);
    TDbDesigner revision(SchemaRegistry());
    LoadRevision(revision, entry);
    revision.SaveToFile(args.Value(QStringLiteral("-o")));
    return ExitOk;
}

int Delete(TOpenArchive& archive, const QString& number) {
    // Entry throws on a bad number before Remove runs, so the file is saved only after an actual
    // removal.
    archive.List.Remove(&archive.Entry(number));
    archive.List.SaveToFile(archive.FileName);
    return ExitOk;
}

} // namespace

// Positional 0 is the model file, 1 the action, and 2 the version number for restore and delete.
// For example, "X.ntm delete 2" passes, but "X.ntm list 2" fails with "takes no further argument".
int ArchiveCommand(const QStringList& argList) {
    const CliArgs args(argList, kArchiveOptions, {QStringLiteral("--json")});
    const QStringList& positional = args.Positional();
    if (positional.size() < 2)
        throw UsageError{
            QStringLiteral("archive needs a model file and one of list, add, restore N, delete N")};
    const QString action = positional.at(1);
    const qsizetype expected = (action == u"restore" || action == u"delete") ? 3 : 2;
    if (!QStringList{"list", "add", "restore", "delete"}.contains(action))
        throw UsageError{
            QStringLiteral("unknown archive action \"%1\" (list, add, restore N, delete N)").arg(action)};
    if (positional.size() != expected)
        throw UsageError{QStringLiteral("archive %1 takes %2")
                             .arg(action, expected == 3 ? "a version number N" : "no further argument")};
    // The model is loaded first because its schema ID is what lets TOpenArchive refuse an archive
    // of another system.
    const std::unique_ptr<TDbDesigner> model = LoadModel(args, positional.front());
    TOpenArchive archive(positional.front(), model->Model()->FSchemaId);
    if (action == u"list") return List(args, archive);
    if (action == u"add") return Add(args, archive, *model);
    if (action == u"restore") return Restore(args, archive, positional.at(2));
    return Delete(archive, positional.at(2));
}

// The revision N of the model's archive, loaded as a model of its own (for compare --revision).
std::unique_ptr<TDbDesigner> LoadArchivedRevision(const TDbDesigner& model, const QString& modelFile,
                                                  const QString& number) {
    // Opens the archive with the same schema check as the archive command, but only reads from it.
    const TOpenArchive archive(modelFile, model.Model()->FSchemaId);
    auto revision = std::make_unique<TDbDesigner>(SchemaRegistry());
    LoadRevision(*revision, archive.Entry(number));
    return revision;
}
