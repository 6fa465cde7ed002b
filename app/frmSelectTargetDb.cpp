/*
 * Offers the registry's schemas in a list, in the order ListSchemasForChoice returns them. Each
 * item keeps its schema id under Qt::UserRole, and Select and SchemaId set and read the choice by
 * that id. accept refuses to close without a current item. The list's minimum height is sized to
 * show every entry.
 */
#include "frmSelectTargetDb.h"

#include "dbms/Schema.h"
#include "ui/Icons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

TfrmSelectTargetDb::TfrmSelectTargetDb(const TSchemaRegistry& Registry, const QString& SchemaFolder,
                                       QWidget* Parent)
    : QDialog(Parent) {
    setObjectName(QStringLiteral("SELECT_TARGETDB"));
    lvSchemas = new QListWidget(this);
    lvSchemas->setAccessibleName(QStringLiteral("Target database"));
    for (const TSchema* schema : Registry.ListSchemasForChoice()) {
        auto* item = new QListWidgetItem(ThemeIcon(QStringLiteral("network-server-database")),
                                         schema->FSchemaName, lvSchemas);
        item->setData(Qt::UserRole, schema->FSchemaId);
    }
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    lvSchemas->setIconSize(QSize(small, small));
    // On an empty list this leaves no current item, so OK warns and SchemaId returns an empty
    // string.
    lvSchemas->setCurrentRow(0);
    // Every entry in view at once, the last one too, up to most of the screen's height.
    const int rows =
        lvSchemas->count() * std::max(lvSchemas->sizeHintForRow(0), 1) + 2 * lvSchemas->frameWidth() + 4;
    // Worked example: 5 schemas with 20-pixel rows and a 1-pixel frame need 5*20+2+4 = 106 pixels,
    // and a 900-pixel screen caps this at 600. Without a screen, 768 is assumed, which caps it at
    // 512.
    const int screenHeight = screen() ? screen()->availableGeometry().height() : 768;
    lvSchemas->setMinimumHeight(std::min(rows, screenHeight * 2 / 3));
    auto* label = new QLabel(QStringLiteral("&Database system:"), this);
    label->setBuddy(lvSchemas);
    // A double-click goes through the overridden accept, so it gets the same check for an empty
    // choice.
    connect(lvSchemas, &QListWidget::itemDoubleClicked, this, &TfrmSelectTargetDb::accept);

    lblFolder = new QLabel(this);
    lblFolder->setVisible(!SchemaFolder.isEmpty());
    // A long folder is shortened in the middle to 360 pixels, and the tooltip keeps the whole
    // path.
    lblFolder->setText(lblFolder->fontMetrics().elidedText(SchemaFolder, Qt::ElideMiddle, 360));
    lblFolder->setToolTip(SchemaFolder);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSelectTargetDb::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lvSchemas, 1);
    layout->addWidget(lblFolder);
    layout->addWidget(buttons);
    resize(380, sizeHint().height());
}

void TfrmSelectTargetDb::Select(const QString& SchemaId) {
    // When no item has SchemaId, the current row stays as it was; with repeated ids the last match
    // wins.
    for (int i = 0; i < lvSchemas->count(); ++i)
        if (lvSchemas->item(i)->data(Qt::UserRole).toString() == SchemaId) lvSchemas->setCurrentRow(i);
}

QString TfrmSelectTargetDb::SchemaId() const {
    const QListWidgetItem* item = lvSchemas->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TfrmSelectTargetDb::accept() {
    if (!lvSchemas->currentItem()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("No target database selected."));
        return;
    }
    QDialog::accept();
}
