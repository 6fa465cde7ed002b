// One table per class drives the XML elements of its plain fields: the element, the member, how the
// value is written, and the default that a new object (or a reset to the default style) takes. Writing
// and reading walk the table in file order; where an element is missing, reading keeps the current
// value, or takes the default for fields marked so. A class with fields between its table parts (a
// nested element, a list in comma text) uses several tables.
#pragma once

#include "XML.h"

#include <functional>
#include <span>
#include <type_traits>

// How a value is stored: plain text of its type, or a colour as "red,green,blue".
enum class TXMLFieldKind : std::uint8_t { Plain, Color };
// What reading does where the element is missing.
enum class TXMLMissing : std::uint8_t { KeepCurrent, TakeDefault };

template <class C> class TXMLField {
public:
    // Member may belong to a base class of C.
    template <class T, class B, class D>
    requires std::is_base_of_v<B, C> TXMLField(const char* ATag, T B::*Member, D Default,
                                               TXMLFieldKind AKind = TXMLFieldKind::Plain,
                                               TXMLMissing AMissing = TXMLMissing::KeepCurrent)
        : FTag(QString::fromLatin1(ATag)) {
        const T value = static_cast<T>(Default);
        const TXMLFieldKind kind = AKind;
        FWrite = [Member, kind](const C& Object, TXMLNode& Node, const QString& Tag) {
            WriteValue(Node, Tag, Object.*Member, kind);
        };
        if (AMissing == TXMLMissing::TakeDefault)
            FRead = [Member, kind, value](C& Object, const TXMLNode& Node, const QString& Tag) {
                Object.*Member = ReadValue(Node, Tag, value, kind);
            };
        else
            FRead = [Member, kind](C& Object, const TXMLNode& Node, const QString& Tag) {
                Object.*Member = ReadValue(Node, Tag, Object.*Member, kind);
            };
        FReset = [Member, value](C& Object) { Object.*Member = value; };
    }

    const QString& Tag() const { return FTag; }
    void Write(const C& Object, TXMLNode& Node) const { FWrite(Object, Node, FTag); }
    void Read(C& Object, const TXMLNode& Node) const { FRead(Object, Node, FTag); }
    void Reset(C& Object) const { FReset(Object); }

private:
    template <class T>
    static void WriteValue(TXMLNode& Node, const QString& Tag, const T& Value, TXMLFieldKind Kind) {
        if constexpr (std::is_same_v<T, QString>)
            Node.WriteString(Tag, Value);
        else if constexpr (std::is_same_v<T, bool>)
            Node.WriteBoolean(Tag, Value);
        else if constexpr (std::is_same_v<T, double>)
            Node.WriteFloat(Tag, Value);
        else if constexpr (std::is_enum_v<T>)
            Node.WriteInteger(Tag, int(Value));
        else if (Kind == TXMLFieldKind::Color)
            Node.WriteColor(Tag, Value);
        else
            Node.WriteInteger(Tag, Value);
    }
    template <class T>
    static T ReadValue(const TXMLNode& Node, const QString& Tag, const T& Current, TXMLFieldKind Kind) {
        if constexpr (std::is_same_v<T, QString>)
            return Node.ReadString(Tag, Current);
        else if constexpr (std::is_same_v<T, bool>)
            return Node.ReadBoolean(Tag, Current);
        else if constexpr (std::is_same_v<T, double>)
            return Node.ReadFloat(Tag, Current);
        else if constexpr (std::is_enum_v<T>)
            return static_cast<T>(Node.ReadInteger(Tag, int(Current)));
        else if (Kind == TXMLFieldKind::Color)
            return Node.ReadColor(Tag, Current);
        else
            return Node.ReadInteger(Tag, Current);
    }

    QString FTag;
    std::function<void(const C&, TXMLNode&, const QString&)> FWrite;
    std::function<void(C&, const TXMLNode&, const QString&)> FRead;
    std::function<void(C&)> FReset;
};

template <class C> void WriteFields(const C& Object, TXMLNode& Node, std::span<const TXMLField<C>> Fields) {
    for (const TXMLField<C>& f : Fields)
        f.Write(Object, Node);
}

template <class C> void ReadFields(C& Object, const TXMLNode& Node, std::span<const TXMLField<C>> Fields) {
    for (const TXMLField<C>& f : Fields)
        f.Read(Object, Node);
}

template <class C> void ResetFields(C& Object, std::span<const TXMLField<C>> Fields) {
    for (const TXMLField<C>& f : Fields)
        f.Reset(Object);
}
