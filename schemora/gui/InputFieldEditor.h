// The input field editor of the Datatypes and Sequences tabs: the fields of one list ("Name", "Type")
// and the properties of the current one, written into it when the user leaves it (another field, a
// button, the owner's Commit). The list belongs to the owner; the editor keeps a pointer while shown.
#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDefaultInputs;
class TInputField;
class TInputFields;

class TInputFieldEditor : public QWidget {
    Q_OBJECT
public:
    TInputFieldEditor(const TDefaultInputs& Defaults, QWidget* Parent = nullptr);

    // Shows Fields (none: nothing to edit).
    void SetFields(TInputFields* Fields);
    // Writes the controls into the current field; false (the user told why) when they are refused.
    bool Commit();

    // The messages of refused edits; a message box unless a test sets another.
    std::function<void(QWidget* Parent, const QString& Message)> ShowError;
    // Select Default Input: the lines ticked, or none when cancelled; a dialog unless a test sets another.
    std::function<QStringList(QWidget* Parent, const QStringList& Lines)> ChooseDefaults;

Q_SIGNALS:
    void edited();

private:
    void Fill(const QString& Current);
    void ShowField(TInputField* Field);
    void CurrentChanged(QTreeWidgetItem* Item, QTreeWidgetItem* Previous);
    void InsertClick();
    void DeleteClick();
    void AsDefaultClick();
    void SelectClick();
    void Insert(const QStringList& Definitions);
    void UpdateButtons();

    const TDefaultInputs& FDefaults;
    TInputFields* FFields = nullptr;
    TInputField* FCurrent = nullptr;
    bool FFilling = false;
    QTreeWidget* FList;
    QGroupBox* FGroup;
    QLineEdit* FName;
    QComboBox* FType;
    QCheckBox* FRequired;
    QCheckBox* FReadOnly;
    QPlainTextEdit* FPickList;
    QLineEdit* FDefault;
    QPushButton* FInsert;
    QPushButton* FDelete;
    QPushButton* FAsDefault;
    QPushButton* FSelect;
};
