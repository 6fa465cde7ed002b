// The to-do items of one model document, kept in order and saved with it under TODOLIST.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TXMLNode;

struct TTodoItem {
    QString Owner;
    QString Category;
    int Priority = 0;
    QString Description;
    QString Comments;
    bool Completed = false;
};

class TTodoList {
public:
    std::vector<TTodoItem> Items;

    void Clear() { Items.clear(); }
    QStringList GetOwners() const;     // distinct owners in item order (ignoring case)
    QStringList GetCategories() const; // distinct categories in item order (ignoring case)
    // Appends TODOLIST under Node, only when there are items.
    void WriteXML(TXMLNode& Node) const;
    // Given the parent of TODOLIST; every child of TODOLIST is an item, whatever its name.
    void ReadXML(const TXMLNode& Node);
};
