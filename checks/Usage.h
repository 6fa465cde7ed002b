// Where a domain or a counter is used ("Domain Usage", "Sequence Usage"): result lists over the tables
// of the main page, one line per column of the domain or per trigger that draws from the counter.
#pragma once

#include "Writer.h"

#include <memory>

class TDbDesigner;
class TDomain;
class TSequence;

// "Domain usage: NAME": one line "TABLE.COLUMN" per column of the domain.
std::unique_ptr<TWriterObject> DomainUsage(const TDbDesigner& Designer, const TDomain& Domain);
// "Sequence usage: NAME" or "Generator usage: NAME": one line "TABLE.TRIGGER" per trigger.
std::unique_ptr<TWriterObject> SequenceUsage(const TDbDesigner& Designer, const TSequence& Sequence);
