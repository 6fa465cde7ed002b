// The questions and file choices the main window puts to the user, behind one interface so that tests
// answer them without modal boxes. The main window holds one; TDialogPrompts asks with real dialogs.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;
class TSchemaRegistry;

enum class TAnswer { Yes, No, Cancel };

// The question before closing modified models, naming them: Save changes to "shop"?
QString SaveChangesQuestion(const QStringList& Models);

class TUserPrompts {
public:
    virtual ~TUserPrompts() = default;

    // A Yes/No question, or Yes/No/Cancel when WithCancel.
    virtual TAnswer Ask(QWidget* Parent, const QString& Question, bool WithCancel) = 0;
    virtual void ShowError(QWidget* Parent, const QString& Message) = 0;
    // A message that needs no answer and must not hold the program up (it comes from outside, not
    // from what the user is doing): shown without waiting, in one box that later notices join.
    virtual void Notify(QWidget* Parent, const QString& Message) = 0;
    // A model file to open, starting in Folder; empty when cancelled.
    virtual QString OpenFileName(QWidget* Parent, const QString& Folder) = 0;
    // The path to save a document under (Title as the dialog's title, Proposed as the first choice);
    // empty when cancelled.
    virtual QString SaveFileName(QWidget* Parent, const QString& Title, const QString& Proposed) = 0;
    // The target database of a new document (the schema identifier); none when cancelled.
    virtual std::optional<QString> ChooseSchema(QWidget* Parent, const QString& Caption,
                                                const QString& Proposed) = 0;
};

class TDialogPrompts : public TUserPrompts {
public:
    // SchemaFolder is shown under the list of the target-database dialog unless it is the default.
    TDialogPrompts(const TSchemaRegistry& Registry, QString SchemaFolder, bool DefaultSchemaFolder)
        : FRegistry(Registry), FSchemaFolder(std::move(SchemaFolder)), FDefaultFolder(DefaultSchemaFolder) {}

    TAnswer Ask(QWidget* Parent, const QString& Question, bool WithCancel) override;
    void ShowError(QWidget* Parent, const QString& Message) override;
    void Notify(QWidget* Parent, const QString& Message) override;
    QString OpenFileName(QWidget* Parent, const QString& Folder) override;
    QString SaveFileName(QWidget* Parent, const QString& Title, const QString& Proposed) override;
    std::optional<QString> ChooseSchema(QWidget* Parent, const QString& Caption,
                                        const QString& Proposed) override;

private:
    const TSchemaRegistry& FRegistry;
    QString FSchemaFolder;
    bool FDefaultFolder;
    QPointer<QMessageBox> FNotice; // the notice box while it is open
};
