// The schema editor's state of one open DBMS schema definition file: what each tab shows, the checks
// of Save in their order, and the file written back with only the keys the user changed. A state is
// built whole from a file or not at all, so a failed open leaves the state open before it as it was.
#pragma once

#include "dbms/DataTypeDefs.h"
#include "foundation/NTMIni.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The editor's tabs, in the order the window shows them.
enum class TSchemaTab { Globals, Datatypes, AutoIncrement, Sequences, Scripts, AdoTypes };
QString TabCaption(TSchemaTab Tab); // "Globals", "Datatypes", "Auto-Increment", ...

// A check of Save that failed: the tab and the field it points at (a CONFIG key, "schema_name", a
// data type name or an ADO type name), and the user's message.
struct TSaveProblem {
    TSchemaTab Tab;
    QString Field;
    QString Message;
    bool operator==(const TSaveProblem&) const = default;
};

// The two property lists of the Sequences tab.
enum class TSequenceKind { Sequence = 0, Generator = 1 };

class TSchemaEditState {
public:
    // Reads FileName into a new state; raises EntivaError with the user's message (a file that cannot
    // be read, a faulty data type line or input field list).
    static std::unique_ptr<TSchemaEditState> Load(const QString& FileName);

    // The CONFIG keys of the Globals, Auto-Increment and Scripts tabs, in the order Save writes them.
    static const QStringList& ConfigKeys();
    static bool IsBooleanKey(const QString& Key);
    // The keys of the SCRIPT section the editor offers (41) and the ADO type names (37), in grid order.
    static const QStringList& ScriptKeys();
    static const QStringList& AdoTypeNames();
    // The routine kinds of routine_types, in the order they are written.
    static const QStringList& RoutineKinds();

    const QString& FileName() const { return FFileName; }

    // Globals, Auto-Increment and the Scripts tab's control fields. Config holds every key of
    // ConfigKeys(): Booleans as "1"/"0", the auto-increment trigger code with its line breaks ("\n"),
    // other texts as the file holds them; an absent key shows what the design program reads for it.
    QString SchemaName;
    QMap<QString, QString> Config;
    QString IndexOptions; // the lines of INDEX_OPTIONS, one NAME=VALUES a line
    bool Bool(const QString& Key) const { return Config.value(Key) == u"1"; }
    void SetBool(const QString& Key, bool Value) {
        Config[Key] = Value ? QStringLiteral("1") : QStringLiteral("0");
    }
    bool HasRoutineKind(const QString& Kind) const;
    void SetRoutineKind(const QString& Kind, bool On);

    // Datatypes tab.
    TDataTypeDefs DataTypes;
    QStringList DataTypeNames() const;

    // Sequences tab: the field list shown is that of ShownKind(); the other kind keeps its text.
    TSequenceKind ShownKind() const { return FShownKind; }
    // Keeps the edits of the kind shown in its text, then shows Kind's fields.
    void ShowKind(TSequenceKind Kind);
    TInputFields& ShownFields() { return FShownFields; }
    // The text of Kind with the edits of the list shown.
    QString SequenceText(TSequenceKind Kind) const;

    // Scripts and ADO Types tabs: one value per key of ScriptKeys() / AdoTypeNames(), in that order.
    // Script templates hold their line breaks as "\n".
    QStringList Scripts;
    QStringList AdoTypes;
    // An ADO type's value that names no data type of this schema (the grid draws it red).
    bool IsUnknownAdoValue(const QString& Value) const;

    // Every check of Save that fails, in the order Save checks them.
    QList<TSaveProblem> Problems() const;
    // Checks, then writes the file (to FileName, or to OtherFile); returns the first failing check and
    // leaves the file untouched then. Raises EntivaError when the file cannot be written.
    std::optional<TSaveProblem> Save(const QString& OtherFile = QString());
    // Whether anything differs from the file as last read or saved.
    bool Modified() const;

private:
    TSchemaEditState() = default;
    void Read(const TNTMIni& Ini);
    TNTMIni Written() const;
    void MarkSaved();

    struct TBaseline {
        QString SchemaName;
        QMap<QString, QString> Config;
        QString IndexOptions;
        QStringList DataTypes; // AsTemplate of each, in list order
        QString SequenceDef;
        QString GeneratorDef;
        QStringList Scripts;
        QStringList AdoTypes;
    };
    TBaseline Current() const;

    QString FFileName;
    TNTMIni FIni;        // the file as last read or saved
    TBaseline FBaseline; // what the tabs showed then
    QString FSequenceTexts[2];
    TSequenceKind FShownKind = TSequenceKind::Sequence;
    TInputFields FShownFields;
};

// The fields an input field editor's controls describe, checked as Leave checks them: an empty name,
// an unknown type, a Boolean without exactly two pick-list lines and parts that would not read back
// from the file raise EntivaError with the user's message. Returns the definition text.
QString InputFieldDefinition(const QString& Name, TInputType Type, bool Required, bool ReadOnly,
                             const QStringList& PickList, const QString& DefaultValue);

// A data type definition line made of the texts of the definition editor, checked as the design
// program reads it (name and template present, the input fields readable); raises EntivaError.
QString DataTypeDefinition(const QString& Name, const QString& Template, const QString& Options,
                           const QString& InputFields, const QString& ForeignKeyType,
                           const QString& AutoIncrementType);
