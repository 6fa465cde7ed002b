#include "TodoList.h"

#include "foundation/XML.h"

namespace {

// Takes one QString member from each item and keeps the first spelling it meets. For example,
// categories "Sales", "sales", "QA" give "Sales", "QA". Each contains call scans the result, so
// the cost grows with the square of the item count.
QStringList Distinct(const std::vector<TTodoItem>& items, QString TTodoItem::*member) {
    QStringList result;
    for (const TTodoItem& item : items)
        if (!result.contains(item.*member, Qt::CaseInsensitive)) result << item.*member;
    return result;
}

} // namespace

QStringList TTodoList::GetOwners() const {
    return Distinct(Items, &TTodoItem::Owner);
}

QStringList TTodoList::GetCategories() const {
    return Distinct(Items, &TTodoItem::Category);
}

void TTodoList::WriteXML(TXMLNode& Node) const {
    if (Items.empty()) return;
    TXMLNode* list = Node.AddChild(QStringLiteral("TODOLIST"));
    for (const TTodoItem& item : Items) {
        TXMLNode* e = list->AddChild(QStringLiteral("TODO"));
        e->WriteString(QStringLiteral("OWNER"), item.Owner);
        e->WriteString(QStringLiteral("CATEGORY"), item.Category);
        e->WriteInteger(QStringLiteral("PRIORITY"), item.Priority);
        e->WriteString(QStringLiteral("DESCRIPTION"), item.Description);
        e->WriteString(QStringLiteral("COMMENTS"), item.Comments);
        e->WriteBoolean(QStringLiteral("COMPLETED"), item.Completed);
    }
}

void TTodoList::ReadXML(const TXMLNode& Node) {
    Items.clear();
    const TXMLNode* list = Node.Find(u"TODOLIST");
    if (!list) return;
    // A child that lacks a value gets empty text, priority 0 or not completed.
    for (const auto& e : *list)
        Items.push_back({e->ReadString(u"OWNER", {}), e->ReadString(u"CATEGORY", {}),
                         e->ReadInteger(u"PRIORITY", 0), e->ReadString(u"DESCRIPTION", {}),
                         e->ReadString(u"COMMENTS", {}), e->ReadBoolean(u"COMPLETED", false)});
}
