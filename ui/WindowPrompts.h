// The questions and file choices of the tool windows (the SQL console, the DDL viewer), as functions
// that ask with message boxes and file dialogs unless a caller (a test, the main window) sets others.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct TWindowPrompts {
    enum class TAnswer { Yes, No, Cancel };

    // A Yes/No question, or Yes/No/Cancel when WithCancel.
    std::function<TAnswer(QWidget* Parent, const QString& Question, bool WithCancel)> Ask;
    std::function<void(QWidget* Parent, const QString& Message)> ShowError;
    // A file to open or to save under: the dialog's title, the folder or proposed path, the filter in
    // Qt's form ("SQL Files (*.sql);;All Files (*)"); empty when cancelled. Saving asks before
    // overwriting.
    std::function<QString(QWidget* Parent, const QString& Title, const QString& Start, const QString& Filter)>
        OpenFile;
    std::function<QString(QWidget* Parent, const QString& Title, const QString& Start, const QString& Filter)>
        SaveFile;

    // Every member set to the dialogs.
    static TWindowPrompts Dialogs();
};
