// The SQL text editor: QScintilla with SQL colouring, where the keywords are the target schema's
// reserved words, or plain text when colouring is off.
#pragma once

// QScintilla's headers use Qt's keyword macros, which the build turns off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots

class TSchema;

class TSqlEditor : public QsciScintilla {
    Q_OBJECT
public:
    // Schema may be none (the lexer's own keywords then); Highlight off shows plain text.
    TSqlEditor(const TSchema* Schema, bool Highlight, QWidget* Parent = nullptr);
    ~TSqlEditor() override;
};
