// The base of every object editor: a modal dialog with OK and Cancel. OK checks the input first (a
// failed check shows its message, selects the control concerned and keeps the dialog open), then
// writes the controls back under the busy cursor. Escape cancels only when the configuration says so.
// An editor of a plain model object may keep a snapshot of it, which Cancel puts back.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QPlainTextEdit;
class QTabWidget;
class TInterfaceObject;
class TSchema;
class TSqlEditor;

// The configuration the editors follow, filled by the program from its options.
struct TEditorOptions {
    bool EscapeCancel = false;
    bool Highlight = true;    // SQL colouring in script editors
    QString ScriptFolder;     // where script Open and Save start
    QString RepositoryFolder; // the datatype repository's files
};

class TfrmEditorBase : public QDialog {
    Q_OBJECT
public:
    TfrmEditorBase(const QString& Title, const TEditorOptions& Options, QWidget* Parent);
    const TEditorOptions& Options() const { return FOptions; }

    // How messages and questions reach the user: message boxes unless replaced (tests).
    std::function<void(const QString& Message)> ShowMessage;
    std::function<bool(const QString& Question)> Confirm;

    void accept() override;
    void reject() override;
    // Brings the page titled Caption to the front ("Style" when the editor is opened for the format).
    void ShowPage(const QString& Caption);

protected:
    // Checks the input; on a failure it calls Fail and answers false.
    virtual bool CheckInput() = 0;
    virtual void WriteBack() = 0;

    // Shows Message, brings Control (and its page of Pages) to the front and focuses it.
    void Fail(const QString& Message, QWidget* Control, QTabWidget* Pages = nullptr);
    // Cancel reads the object back from its text taken now (with its session identifier).
    void TakeSnapshot(TInterfaceObject& Object);
    // The OK and Cancel buttons, to be placed by the editor.
    QDialogButtonBox* Buttons() const { return FButtons; }
    // The "Comments" page of Pages holding Text; the editor reads it back at OK.
    static QPlainTextEdit* AddCommentsPage(QTabWidget* Pages, const QString& Text);
    // The read-only "DDL" page of Pages. With Text, the page shows Text() each time it is brought to the
    // front; without, the editor fills it through ShowText.
    TSqlEditor* AddDDLPage(QTabWidget* Pages, const TSchema* Schema, std::function<QString()> Text = {});
    static void ShowText(TSqlEditor& Editor, const QString& Text);
    // The dialog's layout: Pages above the OK and Cancel buttons.
    void LayOutPages(QTabWidget* Pages);
    // The editable schema box: no schema, then the model's schemata; Current shown.
    static QComboBox* SchemaBox(QWidget* Parent, const QStringList& Schemata, const QString& Current);

    void keyPressEvent(QKeyEvent* Event) override;

private:
    QDialogButtonBox* FButtons;
    TEditorOptions FOptions;
    TInterfaceObject* FSnapshotObject = nullptr;
    QString FSnapshot;
};
