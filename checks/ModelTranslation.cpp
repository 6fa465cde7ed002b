/*
 * Moves a model from one database system's schema to another's and reports each change through a
 * TValidate writer. TranslateModel wraps the work in one undo step and runs a TTranslator unless
 * both schema ids match. TTranslator::Run switches the designer to the target schema first, so
 * later type lookups resolve against it, then converts domains, counters, the main page's objects
 * by kind, and lastly key lengths. Before each report the writer's FId is set to the object's
 * name. TranslatedCopy does the same on a copy loaded from the model's XML.
 */
#include "ModelTranslation.h"

#include "Validate.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Sequence.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// Parameter values carried over to another definition's fields (values of fields it shares, the
// defaults of the others).
TInputFieldValues CarriedValues(const TInputFieldValues& Old, const TDataTypeDef* Def) {
    TInputFieldValues values = Old;
    // With no definition nothing is carried and the values end up empty.
    if (Def)
        values.CopyFrom(Def->FInputFields);
    else
        values.Clear();
    return values;
}

// The identifiers of a query quoted as Dest quotes them; string literals stay as they are. SQLite also
// takes [names] and `names`, as some of its schemas are written.
QString RequoteIdentifiers(const QString& SQL, const TSchema& Source, const TSchema& Dest) {
    // Only single-character source quotes are recognised, and a target without an opening quote
    // cannot write any; in both cases the text is returned untouched.
    if (Source.FIdentQuoteStart.size() != 1 || Source.FIdentQuoteEnd.size() != 1 ||
        Dest.FIdentQuoteStart.isEmpty())
        return SQL;
    std::vector<std::pair<QChar, QChar>> quotes{{Source.FIdentQuoteStart[0], Source.FIdentQuoteEnd[0]}};
    // The added pairs are only openers to look for; each is rewritten to the target's quotes like
    // the source's own.
    if (SchemaSystemFamily(Source.FSchemaId) == u"SQLITE")
        quotes.insert(quotes.end(), {{u'[', u']'}, {u'`', u'`'}});
    // Pairs the target itself uses are dropped and those names stay as written; with source and
    // target both quoting with a double quote nothing is left to do.
    std::erase_if(quotes, [&Dest](const std::pair<QChar, QChar>& Q) {
        return QString(Q.first) == Dest.FIdentQuoteStart && QString(Q.second) == Dest.FIdentQuoteEnd;
    });
    if (quotes.empty()) return SQL;
    QString result;
    bool inLiteral = false;
    for (qsizetype i = 0; i < SQL.size(); ++i) {
        const QChar c = SQL[i];
        const auto quote =
            std::find_if(quotes.begin(), quotes.end(), [c](const auto& Q) { return Q.first == c; });
        // A doubled '' inside a literal toggles twice, so 'it''s' stays one literal throughout.
        if (c == u'\'') {
            inLiteral = !inLiteral;
            result += c;
        } else if (!inLiteral && quote != quotes.end()) {
            const QChar close = quote->second;
            qsizetype end = SQL.indexOf(close, i + 1);
            // For "a""b" the first closer found is doubled, so the search jumps past the pair to
            // the real closer.
            while (end >= 0 && end + 1 < SQL.size() && SQL[end + 1] == close) // a doubled quote inside
                end = SQL.indexOf(close, end + 2);
            if (end < 0) return SQL; // not a query we understand: left as written
            // Doubled closers inside become single, then the target's closer is doubled: `a"b`
            // from a backtick system becomes "a""b" for a target quoting with ".
            QString name = SQL.mid(i + 1, end - i - 1).replace(QString(2, close), QString(close));
            name.replace(Dest.FIdentQuoteEnd, Dest.FIdentQuoteEnd + Dest.FIdentQuoteEnd);
            result += Dest.FIdentQuoteStart + name + Dest.FIdentQuoteEnd;
            i = end;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

// Reports under the domain's name: message 4 when the target lacks the type and its default is
// used, 3 when only the name changes. The type is cleared before it is set, so even an unchanged
// name is set anew, and the old parameter values are then carried to the new definition.
void TranslateDomain(TDomain& D, const TSchema& Dest, TValidate& Writer) {
    Writer.FId = D.GetName();
    Writer.RegisterObject(&D, TWriterObjectType::wtDomain);
    const QString old = D.DataTypeDef();
    const QString translated = Dest.TranslateDataType(old, false);
    QString type = Dest.DataTypeDefExists(translated) ? translated.toUpper() : QString();
    if (type.isEmpty()) {
        type = Dest.FDefaultDataType.toUpper();
        Writer.Fmt(4, {old, type});
    } else if (!SameText(type, old)) {
        Writer.Fmt(3, {old, type});
    }
    const TInputFieldValues values = D.DataTypeDefValues();
    D.SetDataTypeDef(QString());
    D.SetDataTypeDef(type);
    D.DataTypeDefValues() = CarriedValues(values, D.DataTypeDefObject());
    // Columns keep their domain by pointer; their texts follow the domain's name only.
}

namespace {

// Holds the designer, both schemas and the writer for one translation, with FSameFamily worked out
// once; each private method converts one kind of object in place and reports through FWriter.
class TTranslator {
public:
    TTranslator(TDbDesigner& ADesigner, const TSchema& ASource, TSchema& ADest, TValidate& AWriter)
        : FDesigner(ADesigner), FSource(ASource), FDest(ADest), FWriter(AWriter),
          FSameFamily(SameSystemFamily(ASource, ADest)) {}

    void Run();

private:
    void Domain(TDomain& D);
    void Sequences();
    void Table(TDbTable& Box);
    void Column(TColumn& C);
    void Default(TColumn& C);
    void Key(TIndexKey& K);
    void CheckConstraints(TTableData& T);
    void Triggers(TTableData& T);
    void AutoIncrement(TTableData& T);
    void Relationship(TDbRelation& Line);
    void View(TDbView& Box);
    void RoutineGroup(TDbRoutineGroup& Box);
    // The target's name for a type; empty when the target does not define what the table gives.
    QString TranslateType(const QString& Type, bool AutoIncrement) const {
        const QString name = FDest.TranslateDataType(Type, AutoIncrement);
        return FDest.DataTypeDefExists(name) ? name.toUpper() : QString();
    }
    void DropCounterIfUnused(const QString& Name);
    void KeyLengths(TDesignPage& Page);

    TDbDesigner& FDesigner;
    const TSchema& FSource;
    TSchema& FDest;
    TValidate& FWriter;
    bool FSameFamily;
};

void TTranslator::Run() {
    // Definitions are looked up in the designer's schema: the target's from here on.
    FDesigner.SetSchema(FDest.FSchemaId);
    TDomains& domains = *FDesigner.Domains();
    // Domains go first, so Column can pass over columns whose domain already has a translated
    // type.
    for (int i = 0; i < domains.Count(); ++i)
        Domain(*domains.Item(i));
    // Counters are converted before the tables, so Triggers sees each counter's new kind or finds
    // it deleted.
    Sequences();
    TDesignPage& page = *FDesigner.DesignPages()->MainPage();
    FWriter.RegisterPage(page.PageID(), page.Name());
    TDesignObjectList& objects = page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        TDesignObject* object = objects.Item(i);
        // Objects without data are skipped; each other object goes to the handler for its dynamic
        // type, and other kinds stay as they are.
        if (!object->Data()) continue;
        if (auto* table = dynamic_cast<TDbTable*>(object))
            Table(*table);
        else if (auto* line = dynamic_cast<TDbRelation*>(object))
            Relationship(*line);
        else if (auto* view = dynamic_cast<TDbView*>(object))
            View(*view);
        else if (auto* group = dynamic_cast<TDbRoutineGroup*>(object))
            RoutineGroup(*group);
    }
    // Run after every table, as it reads the column types they now have.
    KeyLengths(page);
    FWriter.ResetPage();
}

// Keys over large texts and binaries, which the target keys only with a length: a column of a primary
// key, a unique constraint or a foreign key becomes a VARCHAR(255) (a foreign key takes no length), and
// a plain index gets the length 255.
void TTranslator::KeyLengths(TDesignPage& Page) {
    if (FDest.FKeyLengthTypes.isEmpty()) return;
    // Columns of relationships and of keys that are not plain indexes; plain indexes are handled
    // further down.
    QSet<const TColumn*> keyed;
    const TObjectDataList& relations = *FDesigner.RelationshipDataList();
    for (int i = 0; i < relations.Count(); ++i) {
        const auto* r = static_cast<const TRelationshipData*>(relations.Item(i));
        for (int k = 0; k < r->KeyCount(); ++k) {
            // Both ends of each column pair count as keyed.
            if (const TTableData* parent = r->SourceTable())
                keyed.insert(parent->Columns()->ColumnByName(r->SourceColumns()[k]));
            if (const TTableData* child = r->TargetTable())
                keyed.insert(child->Columns()->ColumnByName(r->TargetColumns()[k]));
        }
    }
    const auto needsLength = [this](const TColumn* C) {
        const TDataTypeDef* def = C ? C->GetDataTypeDefObject() : nullptr;
        return def && !C->Domain() && FDest.NeedsKeyLength(def->FName);
    };
    for (TDesignObject* object : Page.ObjectList().GetObjectType(dotsTables)) {
        TTableData& t = *static_cast<TDbTable*>(object)->TableData();
        for (int i = 0; i < t.IndexKeys()->Count(); ++i) {
            const TIndexKey& key = *t.IndexKeys()->Item(i);
            if (key.Index()) continue;
            for (const QString& name : key.Columns())
                keyed.insert(t.Columns()->ColumnByName(name));
        }
        for (int i = 0; i < t.Columns()->Count(); ++i) {
            TColumn& c = *t.Columns()->Item(i);
            if (!keyed.contains(&c) || !needsLength(&c) ||
                !FDest.DataTypeDefExists(QStringLiteral("VARCHAR")))
                continue;
            FWriter.FId = t.Name() + u'.' + c.GetName();
            const QString old = c.DataTypeDef();
            c.SetDataTypeDef(QStringLiteral("VARCHAR"));
            c.DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("255"));
            FWriter.Fmt(206, {c.GetName(), old, c.DataTypeText(true)});
        }
        if (!FDest.FIndexKeyLength) continue;
        for (int i = 0; i < t.IndexKeys()->Count(); ++i) {
            TIndexKey& key = *t.IndexKeys()->Item(i);
            if (!key.Index()) continue;
            for (int k = 0; k < key.Columns().size(); ++k) {
                const TColumn* c = t.Columns()->ColumnByName(key.Columns()[k]);
                // Columns turned into VARCHAR above no longer need a length, and a length already
                // given is kept, so only the remaining ones get 255.
                if (!needsLength(c) || !key.KeyLength()[k].trimmed().isEmpty()) continue;
                FWriter.FId = t.Name() + u'.' + key.GetName();
                key.SetKeyLength(k, QStringLiteral("255"));
                FWriter.Fmt(207, {QStringLiteral("255"), c->GetName(), c->DataTypeDef()});
            }
        }
    }
}

void TTranslator::Domain(TDomain& D) {
    TranslateDomain(D, FDest, FWriter);
}

void TTranslator::Sequences() {
    TSequences& sequences = *FDesigner.Sequences();
    if (sequences.Count() == 0) return;
    FWriter.FId = QStringLiteral("Database");
    FWriter.RegisterObject(nullptr, TWriterObjectType::wtNone);
    // Where the target has neither kind, every counter is deleted, walking backwards so deletions
    // do not shift the entries still to visit.
    if (!FDest.FUseSequences && !FDest.FUseGenerators) {
        for (int i = sequences.Count() - 1; i >= 0; --i) {
            TSequence* s = sequences.Item(i);
            // Each line names the counter it removes.
            FWriter.FId = s->GetName();
            if (s->CounterType() == TCounterType::aitGenerator) FWriter.Fmt(706);
            if (s->CounterType() == TCounterType::aitSequence) FWriter.Fmt(707);
            sequences.Delete(s);
        }
        return;
    }
    // Here the target has at least one kind, so a counter of a kind it lacks becomes the other: a
    // generator turns into a sequence where there are no generators.
    for (int i = 0; i < sequences.Count(); ++i) {
        TSequence& s = *sequences.Item(i);
        TCounterType type = s.CounterType();
        if (type == TCounterType::aitGenerator && !FDest.FUseGenerators) {
            type = TCounterType::aitSequence;
            FWriter.Fmt(kGeneratorToSequence, {s.GetName()});
        } else if (type == TCounterType::aitSequence && !FDest.FUseSequences) {
            type = TCounterType::aitGenerator;
            FWriter.Fmt(kSequenceToGenerator, {s.GetName()});
        }
        // Properties are saved before the kind changes and carried to the new kind's fields where
        // it has any; otherwise they stay as SetCounterType left them.
        const TInputFieldValues old = s.Properties();
        s.SetCounterType(type);
        if (const TInputFields* fields = s.PropertyFields()) {
            TInputFieldValues values = old;
            values.CopyFrom(*fields);
            s.Properties() = values;
        }
    }
}

void TTranslator::Table(TDbTable& Box) {
    TTableData& t = *Box.TableData();
    FWriter.FId = t.Name();
    FWriter.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    for (int i = 0; i < t.Columns()->Count(); ++i) {
        FWriter.FId = t.Name() + u'.' + t.Columns()->Item(i)->GetName();
        Column(*t.Columns()->Item(i));
    }
    for (int i = 0; i < t.IndexKeys()->Count(); ++i) {
        FWriter.FId = t.Name() + u'.' + t.IndexKeys()->Item(i)->GetName();
        Key(*t.IndexKeys()->Item(i));
    }
    FWriter.FId = t.Name();
    // Engines, character sets and tablespaces are the source system's words.
    if (!FSameFamily && !t.FStorage.trimmed().isEmpty()) {
        FWriter.Fmt(512, {t.Name()});
        t.FStorage.clear();
    }
    // Checks and triggers come after the columns, and AutoIncrement last, as it reads the new
    // column types and the triggers that Triggers left.
    CheckConstraints(t);
    FWriter.FId = t.Name() + QStringLiteral(".triggers");
    Triggers(t);
    FWriter.FId = t.Name();
    AutoIncrement(t);
}

void TTranslator::Column(TColumn& C) {
    // The flag is read before the type changes, so the source's setting decides it at the end.
    const QString old = C.DataTypeDef();
    const bool autoIncrement = C.AutoIncrement();
    // An @ prefix names a domain; when it still resolves, TranslateDomain has already dealt with
    // it.
    if (old.startsWith(u'@')) {
        if (C.Domain()) return; // the domain was translated
        // The domain is gone: the column takes the source's default type in the target's terms, or
        // else the target's default, and message 102 names the domain without its @.
        const QString type = TranslateType(FSource.FDefaultDataType, false);
        const QString set = type.isEmpty() ? FDest.FDefaultDataType.toUpper() : type;
        FWriter.Fmt(102, {old.mid(1), set});
        C.SetDataTypeDef(set);
        return;
    }
    QString type = TranslateType(old, autoIncrement);
    // For a type the target lacks, the fallback is the source's default translated, then the
    // target's default, reported as 105; a mere rename is 104.
    if (type.isEmpty()) {
        type = TranslateType(FSource.FDefaultDataType, autoIncrement);
        if (type.isEmpty()) type = FDest.FDefaultDataType.toUpper();
        FWriter.Fmt(105, {old, type});
    } else if (!SameText(type, old)) {
        FWriter.Fmt(104, {old, type});
    }
    const TInputFieldValues values = C.DataTypeDefValues();
    // Cleared before setting, so the type is set anew even when its name stays the same.
    C.SetDataTypeDef(QString());
    C.SetDataTypeDef(type);
    C.DataTypeDefValues() = CarriedValues(values, C.GetDataTypeDefObject());
    // After the type change, as Default tests the new type name.
    Default(C);
    // The flag follows the new type: a serial type is always filled, others only when they can be.
    if (!C.SerialType()) C.SetAutoIncrement(autoIncrement && C.AllowAutoIncrement());
}

// A default is an expression of the source's dialect: truth values take the target's form, and a
// function call of another system (a sequence's nextval, say) cannot be carried over.
void TTranslator::Default(TColumn& C) {
    TInputFieldValues& values = C.DataTypeDefValues();
    const QString value = values.GetValue(QStringLiteral("DEFAULT"));
    if (value.isEmpty()) return;
    // The compare is case-sensitive; the types Column sets are upper-cased.
    const bool boolean = C.DataTypeDef() == u"BOOLEAN" || C.DataTypeDef() == u"BOOL";
    // An identifier followed by an opening bracket, such as nextval( or now (; compiled once.
    static const QRegularExpression call(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*\\s*\\("));
    // Boolean columns take 1 and 0 as TRUE and FALSE; other columns get TRUE or FALSE, in any
    // case, as 1 and 0.
    if (boolean && (value == u"1" || value == u"0")) {
        values.Write(QStringLiteral("DEFAULT"),
                     value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    } else if (!boolean && (SameText(value, u"TRUE") || SameText(value, u"FALSE"))) {
        values.Write(QStringLiteral("DEFAULT"),
                     SameText(value, u"TRUE") ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (!FSameFamily && value.contains(call)) {
        FWriter.Fmt(106, {value});
        values.Write(QStringLiteral("DEFAULT"), QString());
    }
}

void TTranslator::Key(TIndexKey& K) {
    // An index type the target does not list, compared trimmed and ignoring case, is cleared with
    // message 203.
    if (K.Index() && !K.FIndexType.trimmed().isEmpty() &&
        !std::any_of(FDest.FIndexTypes.begin(), FDest.FIndexTypes.end(),
                     [&K](const QString& t) { return SameText(t, K.FIndexType.trimmed()); })) {
        FWriter.Fmt(203, {K.FIndexType});
        K.FIndexType.clear();
    }
    // Only an index mixing DESC with other orders is changed; one with no DESC, all DESC or no
    // orders is left.
    if (!FDest.FIndexKeyOrder && K.Index()) {
        const QStringList& orders = K.KeyOrder();
        const auto descending = [](const QString& o) { return SameText(o, QStringLiteral("DESC")); };
        const bool anyDesc = std::any_of(orders.begin(), orders.end(), descending);
        const bool allDesc = std::all_of(orders.begin(), orders.end(), descending);
        if (anyDesc && !allDesc) {
            FWriter.Fmt(204, {K.GetIndexOrderType()});
            for (int i = 0; i < orders.size(); ++i)
                K.SetKeyOrder(i, true);
        }
    }
}

void TTranslator::CheckConstraints(TTableData& T) {
    TCheckConstraints& checks = *T.CheckConstraints();
    if (checks.Count() == 0) return;
    // A target without checks loses them all (403); otherwise they stay and 404 is reported.
    if (!FDest.FUseCheckConstraints) {
        FWriter.Fmt(403);
        checks.Clear();
    } else {
        FWriter.Fmt(404);
    }
}

void TTranslator::Triggers(TTableData& T) {
    TTriggers& triggers = *T.Triggers();
    if (triggers.Count() == 0) return;
    if (!FDest.FUseTriggers) {
        FWriter.Fmt(302);
        triggers.Clear();
        return;
    }
    FWriter.Fmt(303);
    TSequences& counters = *FDesigner.Sequences();
    // Backwards, as triggers may be deleted during the walk.
    for (int i = triggers.Count() - 1; i >= 0; --i) {
        TTrigger& trigger = *triggers.Item(i);
        const QString counterName = trigger.FAI_Sequence.trimmed();
        if (!counterName.isEmpty()) {
            // Looked up after Sequences ran, so the counter shows its new kind, or is missing if
            // it was deleted.
            const auto* counter = static_cast<TSequence*>(counters.LocateName(counterName));
            const bool generator = counter && counter->CounterType() == TCounterType::aitGenerator;
            if (generator && !FDest.FUseGenerators) {
                FWriter.Fmt(305, {trigger.GetName(), counterName});
                triggers.Delete(&trigger);
                continue;
            }
            // A missing counter, or a sequence the target cannot have, drops the trigger as 306.
            if (!counter || (!generator && !FDest.FUseSequences)) {
                FWriter.Fmt(306, {trigger.GetName(), counterName});
                triggers.Delete(&trigger);
                continue;
            }
        }
        // An automatic trigger gets the target's code below; code a user wrote is in the source's dialect.
        const bool automatic = trigger.FAI_Enabled && !trigger.FAI_UserDefined;
        // Automatic triggers are left to AutoIncrement; a written trigger from another family
        // stays in the model but is no longer exported (309).
        if (!automatic && !FSameFamily && trigger.FExportScript) {
            FWriter.Fmt(309, {trigger.GetName()});
            trigger.FExportScript = false;
        }
    }
}

void TTranslator::DropCounterIfUnused(const QString& Name) {
    // Uses are summed over every table of the model, not only the main page's, and the counter is
    // destroyed only when none remain.
    int uses = 0;
    const TObjectDataList& tables = *FDesigner.TableDataList();
    for (int i = 0; i < tables.Count(); ++i)
        static_cast<const TTableData*>(tables.Item(i))->CountSequenceUsage(Name, uses);
    if (uses == 0) FDesigner.Sequences()->DestroyObject(Name);
}

void TTranslator::AutoIncrement(TTableData& T) {
    TColumns& columns = *T.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumn& c = *columns.Item(i);
        const TDataTypeDef* def = c.GetDataTypeDefObject();
        if (!c.AutoIncrement() || !def) continue;
        TTrigger* trigger = T.Triggers()->GetAutoIncrementTrigger(c.GetName());
        // #TRIGGER# means the column is filled through a trigger: one is made if missing, reported
        // only when creation succeeds, and an automatic one gets the target's code and is exported
        // again. Triggers a user wrote are never changed.
        if (def->FAutoIncrementType == u"#TRIGGER#") {
            if (!trigger) {
                if (TTrigger* made = T.CreateAutoIncrementTrigger(c.GetName()))
                    FWriter.Fmt(509, {made->GetName(), T.Name()});
            } else if (!trigger->FAI_UserDefined) {
                FWriter.Fmt(510, {trigger->GetName(), T.Name()});
                trigger->FCode = FDest.FAutoIncrementTriggerCode;
                trigger->FExportScript = true;
            }
        } else if (trigger && !trigger->FAI_UserDefined) {
            FWriter.Fmt(511, {trigger->GetName(), T.Name()});
            // The counter's name is copied before Delete, as the trigger is not touched after it.
            const QString counter = trigger->FAI_Sequence;
            T.Triggers()->Delete(trigger);
            if (!counter.trimmed().isEmpty()) DropCounterIfUnused(counter);
        }
    }
}

void TTranslator::Relationship(TDbRelation& Line) {
    TRelationshipData& r = *Line.RelationshipData();
    FWriter.FId = r.Name();
    FWriter.RegisterObject(&Line, TWriterObjectType::wtDesignObject);
    // An empty rule always counts as offered; others are compared trimmed and ignoring case with
    // the target's list.
    const auto offered = [](const QStringList& Rules, const QString& Rule) {
        return Rule.trimmed().isEmpty() || std::any_of(Rules.begin(), Rules.end(), [&Rule](const QString& r) {
                   return SameText(r, Rule.trimmed());
               });
    };
    // Rules the target does not offer are cleared, reported as 606 for update and 607 for delete.
    if (!offered(FDest.FRefIntOnUpdate, r.FUpdateRule)) {
        FWriter.Fmt(606, {r.FUpdateRule});
        r.FUpdateRule.clear();
    }
    if (!offered(FDest.FRefIntOnDelete, r.FDeleteRule)) {
        FWriter.Fmt(607, {r.FDeleteRule});
        r.FDeleteRule.clear();
    }
}

void TTranslator::View(TDbView& Box) {
    FWriter.FId = Box.ViewData()->Name();
    FWriter.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    // Kept views have their identifiers requoted for the target; the rest of the query stays in
    // the source's dialect.
    if (FDest.FUseViews) {
        FWriter.Fmt(703);
        TViewData& view = *Box.ViewData();
        view.FSQL = RequoteIdentifiers(view.FSQL, FSource, FDest);
    } else {
        FWriter.Fmt(702);
        // Without views in the target the view stays in the model with FGenerateDB off (702).
        Box.FGenerateDB = false;
    }
}

void TTranslator::RoutineGroup(TDbRoutineGroup& Box) {
    TRoutineGroupData& g = *Box.RoutineGroupData();
    FWriter.FId = g.Name();
    FWriter.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    if (g.FRoutines.Count() == 0) return;
    if (!FDest.FUseRoutines) {
        FWriter.Fmt(704);
        g.FRoutines.Clear();
        return;
    }
    FWriter.Fmt(705);
    // Within one family routines are exported as written; across families each exported routine is
    // kept but its export is turned off (712).
    if (FSameFamily) return;
    for (int i = 0; i < g.FRoutines.Count(); ++i) {
        TRoutine& routine = *g.FRoutines.Item(i);
        if (!routine.FExportScript) continue;
        FWriter.FId = g.Name() + u'.' + routine.GetName();
        FWriter.Fmt(712, {routine.GetName()});
        routine.FExportScript = false;
    }
}

} // namespace

bool SameSystemFamily(const TSchema& A, const TSchema& B) {
    // Compares the families derived from the schema ids, so two different schemas of one family
    // count as the same.
    return SchemaSystemFamily(A.FSchemaId) == SchemaSystemFamily(B.FSchemaId);
}

void TranslateModel(TDbDesigner& Designer, TSchema& Dest, TValidate& Writer) {
    // The edit opens first; when the source schema is missing, the throw leaves before Commit.
    TDocumentEdit edit(Designer, QStringLiteral("Translate"));
    const TSchema* source = Designer.Schema();
    if (!source)
        throw EntivaError(
            QStringLiteral("The model's database system \"%1\" is not loaded: its types cannot be translated")
                .arg(Designer.Model()->FSchemaId));
    // Equal ids leave nothing to translate, yet the dates are still stamped and the main page
    // activated.
    if (!SameText(source->FSchemaId, Dest.FSchemaId)) TTranslator(Designer, *source, Dest, Writer).Run();
    TModel& model = *Designer.Model();
    // Created and modified both get the same current time.
    model.FDateCreated = model.FDateModified = QDateTime::currentDateTime();
    Designer.SetActivePage(Designer.DesignPages()->MainPage());
    edit.Commit();
}

std::unique_ptr<TDbDesigner> TranslatedCopy(TDbDesigner& Source, const TSchemaRegistry& Registry,
                                            TSchema& Dest, TValidate& Writer) {
    // Translated on a copy rebuilt from the source's XML, so the source model is not changed; the
    // copy's undo list is then cleared, so it starts without the Translate step.
    auto copy = std::make_unique<TDbDesigner>(Registry);
    copy->SetModelXML(Source.GetModelXML());
    TranslateModel(*copy, Dest, Writer);
    copy->ClearUndoList();
    return copy;
}
