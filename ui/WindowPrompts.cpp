/*
 * Builds a TWindowPrompts whose four function members use Qt's static message boxes and file
 * dialogs. Questions and errors are titled with the application's display name. The file functions
 * pass title, start and filter straight through, so they return an empty string on cancel.
 */
#include "WindowPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

TWindowPrompts TWindowPrompts::Dialogs() {
    TWindowPrompts prompts;
    prompts.Ask = [](QWidget* Parent, const QString& Question, bool WithCancel) {
        const auto buttons = WithCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                        : QMessageBox::Yes | QMessageBox::No;
        switch (QMessageBox::question(Parent, QApplication::applicationDisplayName(), Question, buttons)) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        // Any other result, such as Cancel or a box closed without a choice, becomes
        // TAnswer::Cancel, even when only Yes/No was offered.
        default:
            return TAnswer::Cancel;
        }
    };
    prompts.ShowError = [](QWidget* Parent, const QString& Message) {
        QMessageBox::critical(Parent, QApplication::applicationDisplayName(), Message);
    };
    prompts.OpenFile = [](QWidget* Parent, const QString& Title, const QString& Start,
                          const QString& Filter) {
        return QFileDialog::getOpenFileName(Parent, Title, Start, Filter);
    };
    prompts.SaveFile = [](QWidget* Parent, const QString& Title, const QString& Start,
                          const QString& Filter) {
        return QFileDialog::getSaveFileName(Parent, Title, Start, Filter);
    };
    return prompts;
}
