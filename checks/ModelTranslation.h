// Translation of a whole model document to another database system: data types of domains and
// columns, sequences and generators, auto-increment triggers, and the features the target lacks.
// Every change is reported through the writer; what the target cannot take is removed or turned off
// as its message says, so that the translated model generates a script the target accepts.
#pragma once

#include <memory>

class TDbDesigner;
class TDomain;
class TSchema;
class TSchemaRegistry;
class TValidate;

// The designer's schema becomes Dest and the model's dates today, as one edit (one undo step
// "Translate"). Translating to the current schema changes nothing but the dates.
void TranslateModel(TDbDesigner& Designer, TSchema& Dest, TValidate& Writer);

// "Translate / Duplicate": a new document holding a copy of Source's model, translated to Dest; it has
// no file name and no undo history. Source is not changed.
std::unique_ptr<TDbDesigner> TranslatedCopy(TDbDesigner& Source, const TSchemaRegistry& Registry,
                                            TSchema& Dest, TValidate& Writer);

// A domain read from a model of another system (a paste) gets Dest's type for its own, as the whole
// model's translation gives it; the messages go to Writer.
void TranslateDomain(TDomain& Domain, const TSchema& Dest, TValidate& Writer);

// Whether code written for one system (trigger and routine bodies) is meant for the other: the same
// system in another version.
bool SameSystemFamily(const TSchema& A, const TSchema& B);
