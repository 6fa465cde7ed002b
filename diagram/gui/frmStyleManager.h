// The "Style Manager" tool window: the list of style schemas with New, Rename, Delete, and Save and
// Apply for the selected objects of the active document's canvas; it stays on top and Close hides it.
// The main window owns one for the program's run and tells it the canvas of the active document.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QListWidget;
class QPushButton;
class TDesignerCanvas;
class TStyleSchemas;

class TfrmStyleManager : public QWidget {
    Q_OBJECT
public:
    TfrmStyleManager(TStyleSchemas& Schemas, QWidget* Parent = nullptr);

    // The canvas whose selection Save and Apply act on; none disables them.
    void SetDesigner(TDesignerCanvas* Canvas);
    TStyleSchemas& Schemas() const { return FSchemas; }

    // How the window asks and tells: input and message boxes unless replaced (tests). AskText gives
    // none when cancelled.
    std::function<std::optional<QString>(const QString& Title, const QString& Prompt, const QString& Text)>
        AskText;
    std::function<bool(const QString& Question)> Confirm;
    std::function<void(const QString& Message)> ShowError;

    void NewStyle();
    void RenameStyle();
    void DeleteStyle();
    void SaveStyle();
    void ApplyStyle();

    QListWidget* StyleList() const { return lbStyles; }

private:
    void FillList();
    void RefreshButtons();
    // Runs a change of the schemas; a file that cannot be written is reported.
    void Run(const std::function<void()>& Change);

    TStyleSchemas& FSchemas;
    QPointer<TDesignerCanvas> FCanvas;
    QListWidget* lbStyles;
    QPushButton* btnNewStyle;
    QPushButton* btnEditStyle;
    QPushButton* btnDeleteStyle;
    QPushButton* btnSave;
    QPushButton* btnApply;
    QPushButton* btnClose;
    bool FFilling = false;
};
