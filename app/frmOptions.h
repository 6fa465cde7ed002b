// The Options dialog: the program's settings in the tabs Designer, Layout, Model, Validation, Script,
// Folders and Cache. The controls are filled from the configuration and written back on OK only; the
// caller saves the configuration and applies it to the open windows.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QTabWidget;
class TConfig;
class TModel;
class TSchemaRegistry;

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    TfrmOptions(TConfig& Config, const TSchemaRegistry& Registry, QWidget* Parent = nullptr);
    ~TfrmOptions() override;

    void accept() override;
    // Whether "Clear" of the window settings was chosen (applied by the caller after OK).
    bool FormSettingsCleared() const { return FClearForms; }
    QTabWidget& Tabs() const { return *tabs; }

private:
    QWidget* DesignerTab();
    QWidget* LayoutTab();
    QWidget* ModelTab(const TSchemaRegistry& Registry);
    QWidget* ValidationTab();
    QWidget* ScriptTab();
    QWidget* FoldersTab();
    QWidget* CacheTab();
    // A check box bound to a Boolean setting.
    QCheckBox* Check(const QString& Caption, bool& Setting);

    TConfig& FConfig;
    QTabWidget* tabs;
    std::vector<std::function<void()>> FStore; // each writes one control back into the configuration
    bool FClearRecent = false;
    bool FClearForms = false;
    // The default model properties as edited through "Options..."; none while untouched.
    std::unique_ptr<TModel> FDefaultModel;
};
