// The comment window tool window: the comment of the selected table, relationship, view or routine
// group, editable; "Save Comment" stores it as one undo step.
#pragma once

#include <QDockWidget>
#include <QPointer>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDesignObject;
class TfrmDesigner;

class TCommentWindow : public QDockWidget {
    Q_OBJECT
public:
    explicit TCommentWindow(QWidget* Parent = nullptr);
    void Bind(TfrmDesigner* Designer);
    QPlainTextEdit& Editor() const { return *edComment; }
    void SaveComment();

private:
    void ShowSelection();
    // The object shown, found again by identity: undo and reload replace the objects.
    TDesignObject* ShownObject() const;

    QPointer<TfrmDesigner> FDesigner;
    std::int64_t FObjectID = -1;
    QLabel* lblObject;
    QPlainTextEdit* edComment;
    QPushButton* btnSave;
};
