// The connection browser: the registered connections by name with their reader, and the commands to
// add, edit, delete and connect. Every change is saved to the list's file at once.
#pragma once

#include "database/Connection.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

class TfrmConnectionBrowser : public QDialog {
    Q_OBJECT
public:
    TfrmConnectionBrowser(TConnections& Connections, QString FileName, QWidget* Parent = nullptr);

    // The record chosen by Connect (or a double click).
    TConnection* Selected() const;
    void Refill(const TConnection* Select = nullptr);

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnConnectClick();

private:
    void UpdateButtons();
    // Saves the list; a failure is shown and the list stays as edited.
    bool Save();

    TConnections& FConnections;
    QString FFileName;
    QTreeWidget* lvConnections;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnConnect;
};
