/*
 * Builds usage lists for a domain or a counter by walking the tables of the main page only.
 * ForEachTable registers that page and, before each table's callback, points the writer at that
 * table's box, so every line added inside the callback is bound to the box. The callbacks
 * therefore only add lines. With an empty sub-caption the lists carry no argument column.
 */
#include "Usage.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "model/Column.h"
#include "model/Domain.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

namespace {

// Calls Line for every table of the main page, with the writer pointing at its box.
template <class F> void ForEachTable(const TDbDesigner& Designer, TWriterObject& Writer, F Line) {
    const TDesignPage& page = *Designer.DesignPages()->MainPage();
    Writer.RegisterPage(page.PageID(), page.Name());
    for (TDesignObject* object : page.ObjectList().GetObjectType(dotsTables)) {
        auto* box = static_cast<TDbTable*>(object);
        Writer.RegisterObject(box, TWriterObjectType::wtDesignObject);
        Line(*box->TableData());
    }
    Writer.ResetPage();
}

} // namespace

// Columns match by domain identity (pointer equality), not by name, so a different domain object
// with the same name is not listed.
std::unique_ptr<TWriterObject> DomainUsage(const TDbDesigner& Designer, const TDomain& Domain) {
    auto writer =
        std::make_unique<TWriterObject>(QStringLiteral("Domain usage: ") + Domain.GetName(), QString());
    ForEachTable(Designer, *writer, [&](const TTableData& Table) {
        for (int i = 0; i < Table.Columns()->Count(); ++i)
            if (const TColumn* column = Table.Columns()->Item(i); column->Domain() == &Domain)
                writer->AddResult(Table.Name() + u'.' + column->GetName(), QStringLiteral("Table.column"),
                                  {});
    });
    return writer;
}

std::unique_ptr<TWriterObject> SequenceUsage(const TDbDesigner& Designer, const TSequence& Sequence) {
    const bool generator = Sequence.CounterType() == TCounterType::aitGenerator;
    auto writer = std::make_unique<TWriterObject>(
        (generator ? QStringLiteral("Generator usage: ") : QStringLiteral("Sequence usage: ")) +
            Sequence.GetName(),
        QString());
    // Triggers match through the counter name stored in FAI_Sequence, compared with SameText
    // against the counter's own name, not through an object link.
    ForEachTable(Designer, *writer, [&](const TTableData& Table) {
        for (int i = 0; i < Table.Triggers()->Count(); ++i)
            if (const TTrigger* trigger = Table.Triggers()->Item(i);
                SameText(trigger->FAI_Sequence, Sequence.GetName()))
                writer->AddResult(Table.Name() + u'.' + trigger->GetName(),
                                  QStringLiteral("Trigger.sequence"), {});
    });
    return writer;
}
