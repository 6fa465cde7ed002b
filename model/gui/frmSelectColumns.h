// "Select Columns": a list of column names to tick, for the index/key editor's "Append...".
#pragma once

#include <QDialog>

class QListWidget;

class TfrmSelectColumns : public QDialog {
    Q_OBJECT
public:
    TfrmSelectColumns(const QStringList& Names, QWidget* Parent);
    QListWidget& List() const { return *lvColumns; }
    QStringList Chosen() const;

private:
    QListWidget* lvColumns;
};
