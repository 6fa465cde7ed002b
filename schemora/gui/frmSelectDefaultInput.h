// "Select Default Input": the lines of the default inputs file as a check list; OK gives the ticked ones.
#pragma once

#include <QDialog>

class QListWidget;

class TfrmSelectDefaultInput : public QDialog {
    Q_OBJECT
public:
    TfrmSelectDefaultInput(const QStringList& Lines, QWidget* Parent = nullptr);
    QStringList Ticked() const;
    // The ticked lines, or none when cancelled.
    static QStringList Choose(QWidget* Parent, const QStringList& Lines);

private:
    QListWidget* FList;
};
