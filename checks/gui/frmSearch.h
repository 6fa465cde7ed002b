// The "Search" dialog: the text (with the search history), the options and the kinds of objects to
// search. OK takes the trimmed text to the top of the history.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class TSearchObject;

class TfrmSearch : public QDialog {
    Q_OBJECT
public:
    // History is the configuration's search history; OK updates it.
    explicit TfrmSearch(QStringList& History, QWidget* Parent = nullptr);

    // The text, options and kind mask chosen.
    void Apply(TSearchObject& Search) const;
    QComboBox* TextBox() const { return cbText; }
    void accept() override;

private:
    void UpdateButtons();

    QStringList& FHistory;
    QComboBox* cbText;
    QCheckBox* cbCase;
    QCheckBox* cbWholeWords;
    QCheckBox* cbActivePage;
    QCheckBox* cbTables;
    QCheckBox* cbRelationships;
    QCheckBox* cbViews;
    QCheckBox* cbRoutineGroups;
    QPushButton* btnOK;
};
