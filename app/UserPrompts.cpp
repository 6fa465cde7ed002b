/*
 * Puts the main window's questions, errors, notices and file and schema choices to the user
 * through Qt dialogs. Ask, ShowError and the file and schema choices block in a modal loop until
 * the user answers. Notify instead shows one non-modal warning box and appends to it while it
 * stays open.
 */
#include "UserPrompts.h"

#include "FormSettings.h"
#include "frmSelectTargetDb.h"

#include <QFileDialog>
#include <QMessageBox>

// Quotes each name and joins them as in plain English: ["a", "b", "c"] gives "a", "b" and "c", and
// a single name stands alone.
QString SaveChangesQuestion(const QStringList& Models) {
    QStringList quoted;
    for (const QString& m : Models)
        quoted << QLatin1Char('"') + m + QLatin1Char('"');
    QString names = quoted.join(QStringLiteral(", "));
    // With two or more names the plain comma join is replaced: all but the last are joined by
    // commas, then " and " goes before the last.
    if (quoted.size() > 1)
        names = QStringList(quoted.mid(0, quoted.size() - 1)).join(QStringLiteral(", ")) +
                QStringLiteral(" and ") + quoted.last();
    return QStringLiteral("Save changes to %1?").arg(names);
}

TAnswer TDialogPrompts::Ask(QWidget* Parent, const QString& Question, bool WithCancel) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (WithCancel) buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(Parent, QStringLiteral("Entiva 6"), Question, buttons)) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        // Closing the box is a cancel; without Cancel it can only mean No.
        return WithCancel ? TAnswer::Cancel : TAnswer::No;
    }
}

void TDialogPrompts::ShowError(QWidget* Parent, const QString& Message) {
    QMessageBox::critical(Parent, QStringLiteral("Entiva 6"), Message);
}

void TDialogPrompts::Notify(QWidget* Parent, const QString& Message) {
    // The newest notices stay in view however many come while the box is open.
    constexpr qsizetype kMaxLines = 40;
    // FNotice is a QPointer and the box is deleted on close, so once the user closes it the
    // pointer reads null and the next notice opens a fresh box.
    if (FNotice) {
        const QString text = FNotice->text() + QStringLiteral("\n\n") + Message;
        QStringList lines = text.split(u'\n');
        // The blank separator line counts too: a box of 39 lines plus a one-line message makes 41,
        // so the oldest line is dropped.
        if (lines.size() > kMaxLines) lines = lines.mid(lines.size() - kMaxLines);
        FNotice->setText(lines.join(u'\n'));
        FNotice->raise();
        return;
    }
    FNotice =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Entiva 6"), Message, QMessageBox::Ok, Parent);
    FNotice->setAttribute(Qt::WA_DeleteOnClose);
    FNotice->setWindowModality(Qt::NonModal);
    FNotice->show();
}

QString TDialogPrompts::OpenFileName(QWidget* Parent, const QString& Folder) {
    return QFileDialog::getOpenFileName(Parent, QStringLiteral("Open"), Folder,
                                        QStringLiteral("Entiva (*.ntm);;All Files (*)"));
}

QString TDialogPrompts::SaveFileName(QWidget* Parent, const QString& Title, const QString& Proposed) {
    QFileDialog dialog(Parent, Title, Proposed, QStringLiteral("Entiva (*.ntm);;All Files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("ntm"));
    // A rejected dialog or an empty selection yields an empty string, the interface's sign for
    // cancelled; Qt adds the default suffix to a name typed without one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> TDialogPrompts::ChooseSchema(QWidget* Parent, const QString& Caption,
                                                    const QString& Proposed) {
    TfrmSelectTargetDb dialog(FRegistry, FDefaultFolder ? QString() : FSchemaFolder, Parent);
    dialog.setWindowTitle(Caption);
    dialog.Select(Proposed);
    TFormPlacement placement(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.SchemaId();
}
