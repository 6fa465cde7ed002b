/*
 * Builds a one-tab editor for a sequence or generator: name, schema, description, a generate flag,
 * kind-specific properties, and a comments page. The constructor snapshots the object, gives a
 * nameless owned counter a name, and gathers the schema names to offer. On OK, the base dialog
 * calls CheckInput first and then WriteBack. Name and schema are edited separately and joined
 * again through QualifiedName, both for the uniqueness check and for the name that is written.
 */
#include "frmSequenceEditor.h"

#include "foundation/QualifiedName.h"
#include "model/Model.h"
#include "model/Sequence.h"
#include "ui/ParameterList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The window title depends on the counter kind: generators get "Generator Editor" and every other
// kind gets "Sequence Editor".
QString KindTitle(const TSequence& Sequence) {
    return Sequence.CounterType() == TCounterType::aitGenerator ? QStringLiteral("Generator Editor")
                                                                : QStringLiteral("Sequence Editor");
}

} // namespace

TfrmSequenceEditor::TfrmSequenceEditor(TSequence& Sequence, const TEditorOptions& Options, QWidget* Parent,
                                       QStringList Schemata)
    : TfrmEditorBase(KindTitle(Sequence), Options, Parent), FSequence(Sequence),
      FPages(new QTabWidget(this)) {
    // The snapshot is taken before the generated name is set below, so restoring it also drops
    // that name.
    TakeSnapshot(Sequence);
    if (Sequence.GetName().isEmpty() && Sequence.Owner()) {
        // A new counter is named from the model's template for its kind.
        const TModel* model = Sequence.Designer() ? Sequence.Designer()->Model() : nullptr;
        const bool generator = Sequence.CounterType() == TCounterType::aitGenerator;
        // Without a model there is no template to read, so the fixed prefix NEW_SEQUENCE is used
        // whatever the kind.
        const QString prefix = model ? (generator ? model->FGeneratorNameTPL : model->FSequenceNameTPL)
                                     : QStringLiteral("NEW_SEQUENCE");
        Sequence.SetName(Sequence.Owner()->GenerateName(prefix, 1));
    }
    // Adds the schema of every sibling counter that is not already offered. The comparison ignores
    // case, so "DBO" is skipped when "dbo" is present. Blank schemas are skipped.
    if (const TInterfaceCollection* counters = Sequence.Owner())
        for (int i = 0; i < counters->Count(); ++i) {
            const QString schema = counters->Item(i)->Schema_Name().trimmed();
            if (!schema.isEmpty() && !Schemata.contains(schema, Qt::CaseInsensitive)) Schemata << schema;
        }
    auto* page = new QWidget(FPages);
    // Holds only the unqualified object name; the schema is in cbSchema, and JoinedName puts them
    // back together.
    edName = new QLineEdit(Sequence.Object_Name(), page);
    edName->setAccessibleName(QStringLiteral("Name"));
    cbSchema = SchemaBox(page, Schemata, Sequence.Schema_Name());
    edDescription = new QLineEdit(Sequence.FDescription, page);
    edDescription->setAccessibleName(QStringLiteral("Description"));
    cbGenerate = new QCheckBox(QStringLiteral("Generate"), page);
    cbGenerate->setChecked(Sequence.FGenerateDB);
    FProperties = new TParameterList(page);
    FProperties->Load(Sequence.PropertyFields(), Sequence.Properties());
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Name"), edName);
    form->addRow(QStringLiteral("Schema"), cbSchema);
    form->addRow(QStringLiteral("Description"), edDescription);
    form->addRow(cbGenerate);
    form->addRow(QStringLiteral("Properties"), FProperties);
    FPages->addTab(page, QStringLiteral("General"));
    edComments = AddCommentsPage(FPages, Sequence.FComments);
    LayOutPages(FPages);
    resize(460, 420);
}

// Both parts are trimmed before joining, so stray spaces never reach the stored name or the
// uniqueness check.
QString TfrmSequenceEditor::JoinedName() const {
    return QualifiedName(cbSchema->currentText().trimmed(), edName->text().trimmed());
}

// Checks run in this order: a non-empty name, then a name unique within the owner, then the
// property values. The first failure focuses its control and stops OK.
bool TfrmSequenceEditor::CheckInput() {
    const QString name = JoinedName();
    // Tests the bare name box rather than the joined name, so a schema with an empty name is still
    // refused.
    if (edName->text().trimmed().isEmpty()) {
        Fail(QStringLiteral("Name is a required field."), edName, FPages);
        return false;
    }
    // Passes the sequence itself so the owner can ignore this object when comparing names. Without
    // an owner, uniqueness is not checked.
    if (FSequence.Owner() && !FSequence.Owner()->CheckName(FSequence, name)) {
        Fail(QStringLiteral("Name \"%1\" already exists").arg(name), edName, FPages);
        return false;
    }
    // Check returns a message on the first invalid value and nothing when all are valid.
    if (const std::optional<QString> error = FProperties->Check()) {
        Fail(*error, FProperties, FPages);
        return false;
    }
    return true;
}

// Runs only after CheckInput has passed. It stores the joined schema and name, the texts, the flag
// and the property values.
void TfrmSequenceEditor::WriteBack() {
    FSequence.SetName(JoinedName());
    FSequence.FDescription = edDescription->text();
    FSequence.FComments = edComments->toPlainText();
    FSequence.FGenerateDB = cbGenerate->isChecked();
    FProperties->Store(FSequence.Properties());
}
