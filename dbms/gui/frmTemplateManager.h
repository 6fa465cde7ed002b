// "Template Manager": the script templates of one database system, by kind (view SQL, routines,
// triggers, table scripts and storage, index storage, model scripts): list, add, delete, reorder and
// edit description and text. It works on its own copy of the system's template file; OK writes that
// file whole and makes the system read it again, Cancel after changes asks first.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class TSchema;
class TSchemaRegistry;
class TSqlEditor;
class TTemplateCatalog;
class TTemplateManager;

class TfrmTemplateManager : public QDialog {
    Q_OBJECT
public:
    TfrmTemplateManager(const TSchemaRegistry& Registry, const TSchema* Current, bool Highlight,
                        QWidget* Parent = nullptr);
    ~TfrmTemplateManager() override;

    // How messages and questions reach the user: message boxes unless replaced (tests).
    std::function<void(const QString& Message)> ShowMessage;
    std::function<bool(const QString& Question)> Confirm;

    QComboBox& Databases() const { return *cbDatabase; }
    QComboBox& Kinds() const { return *cbKind; }
    QListWidget& Templates() const { return *lvTemplates; }
    QLineEdit& Description() const { return *edDescription; }
    TSqlEditor& Body() const { return *edBody; }
    bool Modified() const { return FModified; }

    void AddTemplate();
    void DeleteTemplate();
    void MoveTemplate(int Delta);
    // Writes the shown system's template file; false (with the message shown) when it cannot.
    bool Save();

    void done(int Result) override;

private:
    TSchema* Schema() const;
    TTemplateCatalog* Catalog() const;
    void LoadDatabase();
    void FillKinds();
    void FillTemplates(int Current = 0);
    void ShowTemplate();
    void StoreShown(); // the shown description and text back into the working copy

    std::vector<TSchema*> FSchemas;
    std::unique_ptr<TTemplateManager> FManager;
    int FShownDatabase = -1;
    int FShownTemplate = -1;
    bool FModified = false;
    bool FFilling = false;
    QComboBox* cbDatabase;
    QComboBox* cbKind;
    QListWidget* lvTemplates;
    QLineEdit* edDescription;
    TSqlEditor* edBody;
};

// The template kinds the editors offer, as (catalogue name, caption) in menu order.
const std::vector<std::pair<QString, QString>>& TemplateKinds();
