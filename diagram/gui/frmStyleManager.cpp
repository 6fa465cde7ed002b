/*
 * A tool window that lists the schemas of a TStyleSchemas and adds, renames, deletes and selects
 * them through its buttons and its list. Every change runs through Run, which shows a
 * std::exception as a message instead of letting it leave a slot. The list is rebuilt from the
 * schemas on each styleChanged signal rather than edited directly. Save and Apply work on the
 * canvas given by SetDesigner and stay disabled without one. AskText, Confirm and ShowError start
 * out as Qt dialogs and can be replaced.
 */
#include "frmStyleManager.h"

#include "diagram/DesignerCanvas.h"
#include "diagram/StyleSchemas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStyleManager::TfrmStyleManager(TStyleSchemas& Schemas, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint), FSchemas(Schemas) {
    setObjectName(QStringLiteral("STYLE_MANAGER"));
    setWindowTitle(QStringLiteral("Style Manager"));
    setAccessibleName(windowTitle());
    // Returns nullopt only when the dialog is cancelled, so text that is accepted is passed on as
    // typed, even if empty.
    AskText = [this](const QString& Title, const QString& Prompt,
                     const QString& Text) -> std::optional<QString> {
        bool ok = false;
        const QString value = QInputDialog::getText(this, Title, Prompt, QLineEdit::Normal, Text, &ok);
        return ok ? std::optional<QString>(value) : std::nullopt;
    };
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
    ShowError = [this](const QString& Message) { QMessageBox::warning(this, windowTitle(), Message); };

    lbStyles = new QListWidget(this);
    lbStyles->setAccessibleName(QStringLiteral("Style schemas"));
    const auto button = [this](const QString& Caption, const QString& Hint) {
        auto* b = new QPushButton(Caption, this);
        b->setToolTip(Hint);
        b->setAccessibleName(Hint);
        return b;
    };
    btnNewStyle = button(QStringLiteral("New..."), QStringLiteral("New style schema"));
    btnEditStyle = button(QStringLiteral("Rename..."), QStringLiteral("Rename style schema"));
    btnDeleteStyle = button(QStringLiteral("Delete"), QStringLiteral("Delete style schema"));
    btnSave = button(QStringLiteral("Save"), QStringLiteral("Save selected object(s)"));
    btnApply = button(QStringLiteral("Apply"), QStringLiteral("Apply to selected object (s)"));
    btnClose = button(QStringLiteral("Close"), QStringLiteral("Close"));
    connect(btnNewStyle, &QPushButton::clicked, this, &TfrmStyleManager::NewStyle);
    connect(btnEditStyle, &QPushButton::clicked, this, &TfrmStyleManager::RenameStyle);
    connect(btnDeleteStyle, &QPushButton::clicked, this, &TfrmStyleManager::DeleteStyle);
    connect(btnSave, &QPushButton::clicked, this, &TfrmStyleManager::SaveStyle);
    connect(btnApply, &QPushButton::clicked, this, &TfrmStyleManager::ApplyStyle);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(lbStyles, &QListWidget::currentRowChanged, this, [this](int Row) {
        // FFilling is needed because FillList's clear and setCurrentRow emit this signal; without
        // the guard, the rebuild would write the index back into the schemas. Row -1 from clearing
        // is ignored.
        if (!FFilling && Row >= 0) Run([this, Row] { FSchemas.SetCurrentIndex(Row); });
    });
    // The list follows every change in the schemas, including those made by this window.
    connect(&FSchemas, &TStyleSchemas::styleChanged, this, &TfrmStyleManager::FillList);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnNewStyle, btnEditStyle, btnDeleteStyle})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnApply);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lbStyles, 1);
    layout->addLayout(buttons);
    FillList();
    RefreshButtons();
    resize(360, 260);
}

void TfrmStyleManager::SetDesigner(TDesignerCanvas* Canvas) {
    FCanvas = Canvas;
    RefreshButtons();
}

void TfrmStyleManager::FillList() {
    FFilling = true;
    lbStyles->clear();
    for (int i = 0; i < FSchemas.Count(); ++i)
        lbStyles->addItem(FSchemas.Name(i));
    // The selection mirrors the schemas' current index after each rebuild.
    lbStyles->setCurrentRow(FSchemas.CurrentIndex());
    FFilling = false;
}

void TfrmStyleManager::RefreshButtons() {
    btnSave->setEnabled(FCanvas != nullptr);
    btnApply->setEnabled(FCanvas != nullptr);
}

// Catches std::exception only, turning an error from a schema or canvas call into a message.
void TfrmStyleManager::Run(const std::function<void()>& Change) {
    try {
        Change();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TfrmStyleManager::NewStyle() {
    const std::optional<QString> name =
        AskText(QStringLiteral("New style schema"), QStringLiteral("Name"), QStringLiteral("New style..."));
    // Captures by reference, which is safe because name outlives Run.
    if (name) Run([&] { FSchemas.AddSchema(*name); });
}

void TfrmStyleManager::RenameStyle() {
    const std::optional<QString> name =
        AskText(QStringLiteral("Rename style schema"), QStringLiteral("Name"), FSchemas.CurrentStyle());
    if (name) Run([&] { FSchemas.RenameCurrent(*name); });
}

void TfrmStyleManager::DeleteStyle() {
    if (Confirm(QStringLiteral("Delete style schema?"))) Run([this] { FSchemas.DeleteCurrent(); });
}

void TfrmStyleManager::SaveStyle() {
    if (!FCanvas) return;
    // Run reports a std::exception itself and returns, so the wait cursor is restored after a
    // failed save too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Run([this] { FCanvas->SelectSaveStyle(); });
    QApplication::restoreOverrideCursor();
}

void TfrmStyleManager::ApplyStyle() {
    if (!FCanvas) return;
    Run([this] { FCanvas->SelectApplyStyle(); });
}
