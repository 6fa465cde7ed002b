/*
 * Lists every schema from the registry, sorted by name with CompareText, so that row i of the list
 * is FSchemas[i]; Selected relies on that to map the current row back to its schema. The model's
 * own schema is labelled and preselected. OK is enabled only while a row is current, and a
 * double-click accepts.
 */
#include "frmTranslateTarget.h"

#include "dbms/Schema.h"
#include "foundation/StrUtils.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TfrmTranslateTarget::TfrmTranslateTarget(const TSchemaRegistry& Registry, const TSchema* Current,
                                         QWidget* Parent)
    : QDialog(Parent), lbSchemas(new QListWidget(this)), FSchemas(Registry.ListSchemas()) {
    setWindowTitle(tr("Translate / Duplicate"));
    setObjectName(QStringLiteral("TRANSLATE_TARGET"));
    // The sort must come before the rows are added, or rows and FSchemas would no longer line up.
    // stable_sort keeps registry order for names that compare equal.
    std::stable_sort(FSchemas.begin(), FSchemas.end(), [](const TSchema* a, const TSchema* b) {
        return CompareText(a->FSchemaName, b->FSchemaName) < 0;
    });
    for (const TSchema* schema : FSchemas) {
        auto* item = new QListWidgetItem(schema->FSchemaName, lbSchemas);
        // When Current is null or not among the listed schemas, no row is current and OK starts
        // disabled.
        if (schema == Current) {
            item->setText(tr("%1 (current)").arg(schema->FSchemaName));
            lbSchemas->setCurrentItem(item);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lbSchemas, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(lbSchemas, &QListWidget::currentRowChanged, this, [ok](int Row) { ok->setEnabled(Row >= 0); });
    ok->setEnabled(lbSchemas->currentRow() >= 0);
    auto* label = new QLabel(tr("&Target database system of the copy:"), this);
    label->setBuddy(lbSchemas);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lbSchemas);
    layout->addWidget(buttons);
    resize(360, 420);
}

TSchema* TfrmTranslateTarget::Selected() const {
    const int row = lbSchemas->currentRow();
    // With no current row, currentRow is -1 and the result is null.
    return row >= 0 ? FSchemas[size_t(row)] : nullptr;
}
