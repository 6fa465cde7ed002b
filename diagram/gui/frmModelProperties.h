// The model properties dialog ("Model Properties"): every field of a model's properties on the pages
// Info, Pages, Tables, Views, Relationships, Shared, Templates and Script Macros. It edits the model it
// is given only on OK (Store); for a document the caller wraps that in an undo step.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QTabWidget;
class TModel;
class TSchema;

class TfrmModelProperties : public QDialog {
    Q_OBJECT
public:
    // Schema is the document's (none when the default model properties are edited).
    TfrmModelProperties(const TModel& Model, const TSchema* Schema, bool DefaultModel,
                        QWidget* Parent = nullptr);

    // Writes the controls into Model.
    void Store(TModel& Model) const;
    // Whether "Default model properties" was ticked: the caller copies the model into the configuration.
    bool MakeDefault() const;
    QTabWidget& Pages() const { return *tabs; }

    // Opens the model script editor on the texts (with the title "Model Create Script" or "Model Drop
    // Script"); true when they were changed. Set by the program; the script buttons show only with it.
    std::function<bool(const QString& Title, QString& BeginText, QString& EndText)> EditScript;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QWidget* InfoPage(const TModel& Model, const TSchema* Schema, bool DefaultModel);
    QWidget* PagesPage(const TModel& Model);
    QWidget* TablesPage(const TModel& Model);
    QWidget* ViewsPage(const TModel& Model);
    QWidget* RelationshipsPage(const TModel& Model);
    QWidget* SharedPage(const TModel& Model);
    QWidget* TemplatesPage(const TModel& Model);
    QWidget* MacrosPage(const TModel& Model);
    QCheckBox* Check(const QString& Caption, bool TModel::*Field, const TModel& Model);

    QTabWidget* tabs;
    QCheckBox* cbDefault = nullptr;
    QWidget* FScriptButtons = nullptr;
    std::vector<std::function<void(TModel&)>> FStore;
    QString FBeginScript, FEndScript, FBeginScriptDrop, FEndScriptDrop;
};
