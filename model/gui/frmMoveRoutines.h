// "Move Routines": routines move between two routine groups of the main page, selected in the lists of
// the source and the destination group. Each move happens at once in the model; the caller holds the
// document edit around the dialog: OK keeps it when anything moved, closing otherwise after moves asks
// "Undo changes?" and, on yes, rejects so that the caller rolls the edit back.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QListWidget;
class TRoutineGroupData;

class TfrmMoveRoutines : public QDialog {
    Q_OBJECT
public:
    // Groups: the main page's routine groups; Source: the one the dialog is opened for (may be null).
    TfrmMoveRoutines(std::vector<TRoutineGroupData*> Groups, TRoutineGroupData* Source, QWidget* Parent);

    // How messages and questions reach the user: message boxes unless replaced (tests).
    std::function<void(const QString& Message)> ShowMessage;
    std::function<bool(const QString& Question)> Confirm;

    QComboBox& SourceBox() const { return *cbSource; }
    QComboBox& DestinationBox() const { return *cbDestination; }
    QListWidget& SourceList() const { return *lvSource; }
    QListWidget& DestinationList() const { return *lvDestination; }
    bool Moved() const { return FMoved; }

    // The selected routines of the source list to the end of the destination group; false (with the
    // message shown) when the groups do not allow it.
    bool MoveSelected();
    // The selected routines of the destination list back to the end of the source group.
    bool MoveBack();

    void done(int Result) override;

private:
    TRoutineGroupData* Group(const QComboBox& Box) const;
    bool Move(QListWidget& From, TRoutineGroupData* FromGroup, TRoutineGroupData* ToGroup);
    void Fill();

    std::vector<TRoutineGroupData*> FGroups;
    QComboBox* cbSource;
    QComboBox* cbDestination;
    QListWidget* lvSource;
    QListWidget* lvDestination;
    bool FMoved = false;
};
