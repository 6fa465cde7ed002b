// The element-only XML tree through which every persistent structure, snapshot and clipboard text is
// read and written. A node owns its children; a document owns its root and holds the text form.
// Freeing, writing and copying a tree take no stack per level, so a tree of any depth is safe; the
// parser refuses text nested deeper than kMaxXMLDepth, so that readers of parsed trees may recurse.
#pragma once

#include "StrUtils.h"

#include <QString>
#include <memory>
#include <vector>

// The deepest nesting of elements the parser accepts: models nest about ten levels, and a reader that
// recurses once per level stays within a small stack even under a sanitizer.
constexpr int kMaxXMLDepth = 256;

class TXMLNode {
public:
    explicit TXMLNode(TXMLNode* AOwner = nullptr);
    ~TXMLNode();
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;
    // Nodes come from a pool: snapshots build and free hundreds of thousands of them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& Value() const { return FValue; }
    void SetValue(const QString& value);
    bool Attribute() const { return FAttribute; }
    TXMLNode* Owner() const { return FOwner; }
    void SetOwner(TXMLNode* value);

    int Count() const { return int(FChildren.size()); }
    TXMLNode* Child(int index) const { return FChildren[size_t(index)].get(); }
    auto begin() const { return FChildren.begin(); }
    auto end() const { return FChildren.end(); }

    void Clear(); // destroys every child and its subtree
    TXMLNode* Find(QStringView tag) const;
    TXMLNode* AddChild(const QString& tag);
    TXMLNode* AddUnique(const QString& tag);
    void CopyAttr(const TXMLNode& source);
    // Appends a deep copy of source (names, values and empty elements as they are) as the last child.
    TXMLNode* AddCopy(const TXMLNode& source);
    void MoveNode(QStringView name, TXMLNode* dest);
    void MoveChildren(TXMLNode* dest);
    void RenameNode(QStringView oldName, const QString& newName);
    void DeleteNode(QStringView name);
    void DestroyNode(TXMLNode* node);

    QString ReadString(QStringView tag, const QString& defaultValue) const;
    int ReadInteger(QStringView tag, int defaultValue) const;
    bool ReadBoolean(QStringView tag, bool defaultValue) const;
    TColor ReadColor(QStringView tag, TColor defaultValue) const;
    double ReadFloat(QStringView tag, double defaultValue) const;
    void WriteString(const QString& tag, const QString& value);
    void WriteInteger(const QString& tag, int value);
    void WriteBoolean(const QString& tag, bool value);
    void WriteColor(const QString& tag, TColor value);
    void WriteFloat(const QString& tag, double value);

private:
    friend class TXMLDocument;
    friend class TXMLParser;
    TXMLNode* AppendNew(QString name);
    std::unique_ptr<TXMLNode> Detach(TXMLNode* node);
    void Adopt(std::unique_ptr<TXMLNode> node);

    QString FName;
    QString FValue;
    bool FAttribute = false;
    TXMLNode* FOwner = nullptr;
    std::vector<std::unique_ptr<TXMLNode>> FChildren;
};

class TXMLDocument {
public:
    explicit TXMLDocument(const QString& AName);

    TXMLNode* Root() const { return FRoot.get(); }
    void Clear(); // an empty root of the same name
    QString GetXML();
    // Parses Value into the tree; on failure the tree is left as it was and the error is raised.
    void SetXML(const QString& Value);
    // Raises EntivaError for a file that cannot be read (see ReadFileBytes), that is empty or holds no
    // element, or whose text does not parse (also text or elements after the root element).
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName);

private:
    bool Parse(const QString& Value); // SetXML; returns whether the text held an element

    QString FXML;
    std::unique_ptr<TXMLNode> FRoot;
};

// Value escaping of the file format (double escaping; see XML.cpp).
QString XMLEscape(const QString& value);
QString XMLUnescape(const QString& value);
