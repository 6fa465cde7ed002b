// The "Datatype Repository" window: the chosen database system's repository entries (name, type,
// description) with New, Edit and Delete; every confirmed change is saved to the file at once. A
// repository that did not load is shown read-only with its problem, and its file is left alone.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TSchema;
class TSchemaRegistry;
class TUserType;
class TUserTypes;

class TfrmDatatypeRepository : public QDialog {
    Q_OBJECT
public:
    // Folder: the configuration's user type folder, expanded.
    TfrmDatatypeRepository(const TSchemaRegistry& Registry, QString Folder, const TSchema* Current,
                           QWidget* Parent = nullptr);
    ~TfrmDatatypeRepository() override;

    TUserTypes* Repository() const { return FTypes.get(); }
    QTreeWidget* List() const { return lvTypes; }
    QComboBox* Databases() const { return cbDatabase; }

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    void LoadRepository();
    void Refill(const TUserType* Select = nullptr);
    void UpdateButtons();
    // Opens the editor on Entry; saves on OK. False when the user cancelled or the save failed.
    bool Edit(TUserType& Entry);
    bool Save();

    QString FFolder;
    std::vector<TSchema*> FSchemas;
    std::unique_ptr<TUserTypes> FTypes;
    QComboBox* cbDatabase;
    QLabel* lblProblem;
    QTreeWidget* lvTypes;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
};
