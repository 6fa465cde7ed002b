// The target-database dialog: every loaded DBMS schema in one list, today's versions first, each part
// sorted by name; the caller sets the caption.
// OK without a choice says so and keeps the dialog open.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class TSchemaRegistry;

class TfrmSelectTargetDb : public QDialog {
    Q_OBJECT
public:
    // SchemaFolder is shown under the list; empty hides it (the default folder).
    TfrmSelectTargetDb(const TSchemaRegistry& Registry, const QString& SchemaFolder,
                       QWidget* Parent = nullptr);

    void Select(const QString& SchemaId);
    QString SchemaId() const;
    void accept() override;

private:
    QListWidget* lvSchemas;
    QLabel* lblFolder;
};
