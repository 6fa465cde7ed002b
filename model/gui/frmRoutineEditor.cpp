/*
 * Edits a TRoutine in place. The constructor splits the routine's qualified name into a schema box
 * and a name box, fills "General" and "SQL" from the routine's fields, and adds a DDL page from
 * the given text callback. CheckInput rejects a blank name or a joined name that ValidateName
 * refuses. WriteBack then writes the joined name and every field back, setting the position last.
 */
#include "frmRoutineEditor.h"

#include "dbms/Schema.h"
#include "foundation/QualifiedName.h"
#include "model/DbRoutineGroup.h"
#include "model/Routine.h"
#include "model/TableEditSession.h"
#include "ui/SqlEditor.h"
#include "ui/TemplateList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmRoutineEditor::TfrmRoutineEditor(TRoutine& Routine, QStringList Schemata,
                                     std::function<QString()> DDLText, const TEditorOptions& Options,
                                     QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Routine"), Options, Parent), FRoutine(Routine),
      FPages(new QTabWidget(this)) {
    // The snapshot is taken before any widget exists, so it holds the routine as it was when the
    // dialog opened.
    TakeSnapshot(Routine);
    // The schema may be null. In that case the type box gets no items, and the SQL editor and the
    // template list are given a null schema.
    TSchema* schema = Routine.Designer()->Schema();
    QString schemaName, name;
    // The stored name is split into schema and bare name; JoinedName puts the two together again.
    TTableEditSession::SplitName(Routine.GetName(), schemaName, name);
    setWindowTitle(QStringLiteral("Routine - ") + Routine.GetName());

    auto* general = new QWidget(FPages);
    edName = new QLineEdit(name, general);
    edName->setAccessibleName(QStringLiteral("Name"));
    cbSchema = SchemaBox(general, Schemata, schemaName);
    cbType = new QComboBox(general);
    cbType->setAccessibleName(QStringLiteral("Type"));
    if (schema) cbType->addItems(schema->FRoutineTypes);
    // The type box is not editable, so a type that is not in the list leaves the current selection
    // unchanged, and WriteBack stores that selection.
    cbType->setCurrentText(Routine.FRoutineType);
    cbPosition = new QComboBox(general);
    cbPosition->setAccessibleName(QStringLiteral("Position"));
    // There is one entry per routine of the owning group, numbered from 0: a group of 3 offers 0,
    // 1 and 2. A routine without an owner gets only "0".
    const int count = Routine.Owner() ? Routine.Owner()->Count() : 1;
    for (int i = 0; i < count; ++i)
        cbPosition->addItem(QString::number(i));
    // A negative stored position selects 0.
    cbPosition->setCurrentIndex(std::max(0, Routine.GetPosition()));
    cbScope = new QComboBox(general);
    cbScope->setAccessibleName(QStringLiteral("Scope"));
    cbScope->addItems({QStringLiteral("-- DEFAULT --"), QStringLiteral("Global (Stand-Alone)")});
    // The index maps straight to TRoutineScope, and WriteBack casts it back the same way.
    cbScope->setCurrentIndex(int(Routine.FScope));
    edDescription = new QLineEdit(Routine.FDescription, general);
    edDescription->setAccessibleName(QStringLiteral("Description"));
    cbGenerate = new QCheckBox(QStringLiteral("Generate"), general);
    cbGenerate->setChecked(Routine.FExportScript);
    edComments = new QPlainTextEdit(Routine.FComments, general);
    edComments->setAccessibleName(QStringLiteral("Comments"));
    auto* form = new QFormLayout(general);
    form->addRow(QStringLiteral("Name"), edName);
    form->addRow(QStringLiteral("Schema"), cbSchema);
    form->addRow(QStringLiteral("Type"), cbType);
    form->addRow(QStringLiteral("Position"), cbPosition);
    form->addRow(QStringLiteral("Scope"), cbScope);
    form->addRow(QStringLiteral("Description"), edDescription);
    form->addRow(cbGenerate);
    form->addRow(QStringLiteral("Comments"), edComments);
    FPages->addTab(general, QStringLiteral("General"));

    auto* sql = new QSplitter(FPages);
    edCode = new TSqlEditor(schema, Options.Highlight, sql);
    edCode->setAccessibleName(QStringLiteral("SQL"));
    edCode->setText(Routine.FCreateScript);
    auto* templates = new TTemplateList(schema, QStringLiteral("ROUTINES"), sql);
    connect(templates, &TTemplateList::templateChosen, edCode,
            [this](const QString& Text) { edCode->insert(Text); });
    sql->addWidget(edCode);
    sql->addWidget(templates);
    sql->setStretchFactor(0, 1);
    FPages->addTab(sql, QStringLiteral("SQL"));

    AddDDLPage(FPages, schema, std::move(DDLText));
    LayOutPages(FPages);
    resize(640, 520);
}

QString TfrmRoutineEditor::JoinedName() const {
    // Both parts are trimmed before joining, so surrounding spaces never reach the routine's name.
    return QualifiedName(cbSchema->currentText().trimmed(), edName->text().trimmed());
}

bool TfrmRoutineEditor::CheckInput() {
    // The blank check comes first, so ValidateName is never asked about an empty name.
    if (edName->text().trimmed().isEmpty()) {
        Fail(QStringLiteral("Routine name is a required field."), edName, FPages);
        return false;
    }
    // A TRoutineCache is built over the routine's designer for this one check. The message shows
    // the joined form, schema included.
    if (!TRoutineCache(*FRoutine.Designer()).ValidateName(&FRoutine, JoinedName())) {
        Fail(QStringLiteral("Name \"%1\" already exists").arg(JoinedName()), edName, FPages);
        return false;
    }
    return true;
}

void TfrmRoutineEditor::WriteBack() {
    FRoutine.SetName(JoinedName());
    FRoutine.FRoutineType = cbType->currentText();
    FRoutine.FScope = TRoutineScope(cbScope->currentIndex());
    FRoutine.FDescription = edDescription->text();
    FRoutine.FExportScript = cbGenerate->isChecked();
    FRoutine.FComments = edComments->toPlainText();
    FRoutine.FCreateScript = edCode->text();
    // The position is set after the name and all other fields.
    FRoutine.SetPosition(cbPosition->currentIndex());
}
