// The "Datatype Repository" selection dialog: the entries of one system's repository (name, type,
// description), one chosen (domain editor) or several ticked (table editor); OK only with a choice.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QPushButton;
class QTreeWidget;
class TSchema;
class TUserType;
class TUserTypes;

class TfrmDatatypeSelect : public QDialog {
    Q_OBJECT
public:
    TfrmDatatypeSelect(const TSchema& Schema, const QString& Folder, bool MultiSelect,
                       QWidget* Parent = nullptr);
    ~TfrmDatatypeSelect() override;

    // The chosen entries (owned by the dialog).
    std::vector<const TUserType*> Selected() const;
    QTreeWidget* List() const { return lvTypes; }

private:
    void UpdateButtons();

    std::unique_ptr<TUserTypes> FTypes;
    bool FMultiSelect;
    QTreeWidget* lvTypes;
    QPushButton* btnOK;
};
