// The script panel embedded in editors: a caption line with Open, Save, Clear script, Undo All and
// Save Script as Template, over an SQL editor. "Undo All" brings back the text last set from outside.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class TSchema;
class TSqlEditor;

class TfrmScriptEditor : public QWidget {
    Q_OBJECT
public:
    // ScriptFolder is where Open and Save start.
    TfrmScriptEditor(const TSchema* Schema, bool Highlight, QString ScriptFolder, QWidget* Parent = nullptr);

    void SetEditorCaption(const QString& Caption);
    // Also kept as the text that "Undo All" brings back.
    void SetEditorText(const QString& Text);
    QString GetEditorText() const;
    void InsertEditorText(const QString& Text);
    TSqlEditor& Editor() const { return *FEditor; }

    void ClearScript();
    void UndoAll();

    // Asked before "Clear script" and "Undo All"; a message box unless replaced (tests).
    std::function<bool(const QString& Question)> Confirm;
    // With a handler the "Save Script as Template" button is shown.
    std::function<void(const QString& Script)> OnSaveAsTemplate;

Q_SIGNALS:
    // The panel was entered (its editor took the focus).
    void editorSelected();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void OpenClick();
    void SaveClick();

    QString FScriptFolder;
    QString FBackupText;
    QLabel* lblCaption;
    QToolButton* btnTemplate;
    TSqlEditor* FEditor;
};
