/*
 * Tests the XML tree (TXMLNode) and its document wrapper (TXMLDocument): typed reads and writes,
 * tree edits, the writer's CRLF layout, parser errors and limits, and file loading and saving. A
 * value is written with '<' as "&amp;lt;" and '&' as "&amp;", and read back to the original.
 * SetXML and LoadFromFile either replace the whole tree or throw EntivaError and leave it as it
 * was. The helpers Dump and LoadOrError let one test check that loading a file gives the same tree
 * or error as parsing its decoded text.
 */
#include "foundation/XML.h"
#include "TestUtils.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The parsed root replaces the "ROOT" given to the constructor, so the output shows only the
// text's own root.
QString RoundTrip(const QString& text) {
    TXMLDocument doc(QStringLiteral("ROOT"));
    doc.SetXML(text);
    return doc.GetXML();
}

} // namespace

TEST(XMLNode, WriteStringEscapesAndReadsBack) {
    TXMLDocument doc(QStringLiteral("ROOT"));
    doc.Root()->WriteString(QStringLiteral("title"), QStringLiteral("a<b & c"));
    const QString xml = doc.GetXML();
    // WriteString upper-cases the name ("title" becomes TITLE), and the writer puts each element
    // on its own CRLF-ended line.
    EXPECT_EQ(xml, QStringLiteral("<ROOT>\r\n<TITLE>a&amp;lt;b &amp; c</TITLE>\r\n</ROOT>\r\n"));

    TXMLDocument back(QStringLiteral("X"));
    back.SetXML(xml);
    EXPECT_EQ(back.Root()->Name(), QStringLiteral("ROOT"));
    // Lookups ignore letter case, so "title" finds TITLE.
    EXPECT_EQ(back.Root()->ReadString(u"title", {}), QStringLiteral("a<b & c"));
}

TEST(XMLNode, EscapingRoundTripsEverySpecialCharacter) {
    // The default "?" makes a lost element visible; an empty or null value must read back as
    // empty, not as the default.
    const QString values[] = {QStringLiteral("x != y"),
                              QStringLiteral("a <> b"),
                              QStringLiteral("\"q\" 'a'"),
                              QStringLiteral("&&;"),
                              QStringLiteral("line1\r\nline2\nline3\rx"),
                              QString()};
    for (const QString& v : values) {
        TXMLDocument doc(QStringLiteral("R"));
        doc.Root()->WriteString(QStringLiteral("V"), v);
        TXMLDocument back(QStringLiteral("R"));
        back.SetXML(doc.GetXML());
        EXPECT_EQ(back.Root()->ReadString(u"V", QStringLiteral("?")), v);
    }
}

TEST(XMLNode, SingleEscapedEntitiesReadCorrectly) {
    TXMLDocument doc(QStringLiteral("R"));
    doc.SetXML(QStringLiteral("<R><V>&lt;a&gt; &quot;&apos;&amp;</V></R>"));
    EXPECT_EQ(doc.Root()->ReadString(u"V", {}), QStringLiteral("<a> \"'&"));
}

// A second write to "a" matches "A" without regard to case. It replaces the value in place and
// keeps the first spelling and position.
TEST(XMLNode, WriteTwiceKeepsOneElementAtFirstPosition) {
    TXMLNode root;
    root.WriteString(QStringLiteral("A"), QStringLiteral("1"));
    root.WriteString(QStringLiteral("B"), QStringLiteral("2"));
    root.WriteString(QStringLiteral("a"), QStringLiteral("3"));
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Child(0)->Name(), QStringLiteral("A"));
    EXPECT_EQ(root.Child(0)->Value(), QStringLiteral("3"));
}

TEST(XMLNode, TypedReads) {
    TXMLNode root;
    root.WriteString(QStringLiteral("T2"), QStringLiteral("2"));
    root.WriteString(QStringLiteral("TYES"), QStringLiteral("yes"));
    root.WriteString(QStringLiteral("HEX"), QStringLiteral("0x10"));
    root.WriteString(QStringLiteral("BIG"), QStringLiteral("99999999999"));
    root.WriteString(QStringLiteral("RED"), QStringLiteral("255,0,0"));
    root.WriteString(QStringLiteral("SHORT"), QStringLiteral("1,2"));
    root.WriteString(QStringLiteral("WRAP"), QStringLiteral("300,0,0"));
    root.WriteString(QStringLiteral("F"), QStringLiteral("1.5"));
    root.WriteString(QStringLiteral("FBAD"), QStringLiteral("1.5x"));
    root.AddChild(QStringLiteral("CONTAINER"));

    // "2" is not read as true, while "yes" is; a missing element returns the default.
    EXPECT_FALSE(root.ReadBoolean(u"T2", true));
    EXPECT_TRUE(root.ReadBoolean(u"TYES", true));
    EXPECT_FALSE(root.ReadBoolean(u"MISSING", false));
    EXPECT_EQ(root.ReadInteger(u"HEX", 0), 16);
    // 99999999999 does not fit an int, so the default 7 is returned.
    EXPECT_EQ(root.ReadInteger(u"BIG", 7), 7);
    EXPECT_EQ(root.ReadColor(u"RED", 1), 255);
    EXPECT_EQ(root.ReadColor(u"SHORT", 1), 1);
    // Too few parts give the default. Each part appears to wrap modulo 256, so 300 becomes 300 -
    // 256 = 44, and red lands in the low byte.
    EXPECT_EQ(root.ReadColor(u"WRAP", 1), 44);
    EXPECT_DOUBLE_EQ(root.ReadFloat(u"F", 0), 1.5);
    EXPECT_DOUBLE_EQ(root.ReadFloat(u"FBAD", 9), 9);
    // An element that only holds children reads as empty, not as the default.
    EXPECT_EQ(root.ReadString(u"CONTAINER", QStringLiteral("dflt")), QString());
}

TEST(XMLNode, WriteFloatPattern) {
    const std::pair<double, const char*> cases[] = {{1.5, "1.5"},     {2.0, "2"},     {0.123456, "0.1235"},
                                                    {-3.25, "-3.25"}, {0.00004, "0"}, {-0.00004, "0"}};
    for (auto [value, text] : cases) {
        TXMLNode root;
        root.WriteFloat(QStringLiteral("F"), value);
        EXPECT_EQ(root.ReadString(u"F", {}), QString::fromLatin1(text)) << value;
    }
}

TEST(XMLNode, TreeOperations) {
    TXMLNode root;
    TXMLNode* a = root.AddChild(QStringLiteral("a"));
    TXMLNode* b = root.AddChild(QStringLiteral("b"));
    EXPECT_EQ(a->Name(), QStringLiteral("A"));
    // AddUnique returns the existing child rather than adding a second "b".
    EXPECT_EQ(root.AddUnique(QStringLiteral("b")), b);
    a->WriteString(QStringLiteral("X"), QStringLiteral("1"));
    a->AddChild(QStringLiteral("C"));
    // CopyAttr copies only a's valued child X, not the container C, so b ends with one child.
    b->CopyAttr(*a);
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->Child(0)->Value(), QStringLiteral("1"));

    // MoveNode moves the child named "A" to the end of b and makes b its owner.
    root.MoveNode(u"A", b);
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(b->Child(1), a);
    EXPECT_EQ(a->Owner(), b);

    TXMLNode dest;
    b->MoveChildren(&dest);
    EXPECT_EQ(b->Count(), 0);
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest.Child(0)->Name(), QStringLiteral("A")); // taken from the last to the first

    // RenameNode keeps the new name's letter case as given, while DeleteNode still matches
    // "RENAMED" without regard to case.
    dest.RenameNode(u"a", QStringLiteral("renamed"));
    EXPECT_EQ(dest.Child(0)->Name(), QStringLiteral("renamed"));
    dest.DeleteNode(u"RENAMED");
    EXPECT_EQ(dest.Count(), 1);
}

TEST(XMLDocument, ReadWriteIsStable) {
    const QString three = QStringLiteral("<A>\r\n<B>1</B>\r\n</A>\r\n");
    EXPECT_EQ(RoundTrip(three), three);
    EXPECT_EQ(RoundTrip(QStringLiteral("<A><B>1</B></A>")), three);
    // A self-closed element is written right after its owner's start tag with no line break before
    // it. An explicit empty pair <N></N> stays a pair.
    EXPECT_EQ(RoundTrip(QStringLiteral("<A><N/></A>")), QStringLiteral("<A><N/>\r\n</A>\r\n"));
    EXPECT_EQ(RoundTrip(QStringLiteral("<A>\r\n<N></N>\r\n</A>")),
              QStringLiteral("<A>\r\n<N></N>\r\n</A>\r\n"));
    // The declaration is dropped when the text is written back.
    EXPECT_EQ(RoundTrip(QStringLiteral("<?xml version=\"1.0\" ?>\r\n<A>\r\n<B>x</B>\r\n</A>\r\n")),
              QStringLiteral("<A>\r\n<B>x</B>\r\n</A>\r\n"));
}

TEST(XMLDocument, ParseErrors) {
    // Attributes and comments are not accepted; both fail with "Token "A" expected". The last case
    // names R, the document's constructor name, not A.
    const std::pair<const char*, const char*> cases[] = {
        {"<A x=\"1\"></A>", "Token \"A\" expected at line 1"},
        {"<A>\n<B>\n</C>\n</A>", "Token \"C\" expected at line 3"},
        {"<A><B", "Closing bracket expected >"},
        {"<A>\r\n<B>1</B>\r\n", "Unexpected end of document: element \"A\" is not closed at line 3"},
        {"<A><!-- x --><B>1</B></A>", "Token \"A\" expected at line 1"},
        // One root only: a second element or text after it is an error naming its line.
        {"<A></A>\r\n<!-- c -->", "Content after the root element \"A\" at line 2"},
        {"<SETUP><R>1</R></SETUP>\n\n<SETUP><R>2</R></SETUP>",
         "Content after the root element \"SETUP\" at line 3"},
        {"<A><B>1</B></A>\n<C/>", "Content after the root element \"A\" at line 2"},
        {"<A></A>\ntrailing", "Content after the root element \"A\" at line 2"},
        {"<A/><B></B>", "Content after the root element \"R\" at line 1"},
    };
    for (auto [text, message] : cases) {
        TXMLDocument doc(QStringLiteral("R"));
        EXPECT_THROW_MSG(doc.SetXML(QString::fromUtf8(text)), QString::fromUtf8(message));
    }
}

TEST(XMLDocument, FailedParseLeavesTreeUnchanged) {
    TXMLDocument doc(QStringLiteral("R"));
    doc.SetXML(QStringLiteral("<R><V>1</V></R>"));
    // The second text is unclosed, so the tree from the first parse must remain.
    EXPECT_THROW(doc.SetXML(QStringLiteral("<R><V>2</V>")), EntivaError);
    EXPECT_EQ(doc.Root()->ReadString(u"V", {}), QStringLiteral("1"));
}

TEST(XMLDocument, EmptyElementTakesGatheredTextAsOwnerValue) {
    TXMLDocument doc(QStringLiteral("R"));
    doc.SetXML(QStringLiteral("<A><B/>t</A>"));
    // Text after a self-closed child becomes the owner's value, and Attribute() turns true even
    // though A also has a child.
    EXPECT_TRUE(doc.Root()->Attribute());
    EXPECT_EQ(doc.Root()->Value(), QStringLiteral("t"));
    ASSERT_EQ(doc.Root()->Count(), 1);
}

TEST(XMLDocument, FileSaveAndLoad) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.xml"));
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.Root()->WriteString(QStringLiteral("T"), QStringLiteral("Grüße\r\nzweite"));
    doc.SaveToFile(path);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file starts with a UTF-8 byte-order mark and a declaration, then the CRLF layout GetXML
    // uses.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ENTIVA>\r\n"));

    TXMLDocument back(QStringLiteral("X"));
    back.LoadFromFile(path);
    EXPECT_EQ(back.Root()->ReadString(u"T", {}), QStringLiteral("Grüße\r\nzweite"));
}

TEST(XMLDocument, DecodesByMarkUtf8OrLatin1) {
    // A UTF-8 byte-order mark, plain UTF-8, a lone non-UTF-8 byte read as Latin-1, and a UTF-16
    // little-endian mark all decode to the same letter.
    EXPECT_EQ(DecodeText(QByteArray("\xC3\xA4")), QStringLiteral("ä"));
    EXPECT_EQ(DecodeText(QByteArray("\xE4")), QStringLiteral("ä"));
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF\xC3\xA4")), QStringLiteral("ä"));
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE\xE4\x00", 4)), QStringLiteral("ä"));
}

TEST(XMLDocument, LoadErrorsNameTheFile) {
    TXMLDocument doc(QStringLiteral("R"));
    // A folder that does not exist makes both loading and saving throw EntivaError.
    EXPECT_THROW(doc.LoadFromFile(QStringLiteral("/nonexistent/x.xml")), EntivaError);
    EXPECT_THROW(doc.SaveToFile(QStringLiteral("/nonexistent/x.xml")), EntivaError);
}

TEST(XMLDocument, LoadRefusesFilesWithoutAnElement) {
    QTemporaryDir dir;
    // Whitespace counts as empty even after a byte-order mark. Text with no element, including a
    // bare declaration, gets its own message, and the earlier tree survives each failure.
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "File \"%1\" is empty"},
        {"\xEF\xBB\xBF \r\n\t", "File \"%1\" is empty"},
        {"plain text", "File \"%1\" holds no XML element"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n", "File \"%1\" holds no XML element"},
    };
    TXMLDocument doc(QStringLiteral("R"));
    doc.SetXML(QStringLiteral("<R><V>1</V></R>"));
    for (const auto& [bytes, message] : cases) {
        const QString path = dir.filePath(QStringLiteral("x.xml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_THROW_MSG(doc.LoadFromFile(path), QString::fromLatin1(message).arg(path));
        EXPECT_EQ(doc.Root()->ReadString(u"V", {}), QStringLiteral("1")) << message;
    }
}

namespace {

// The tree as text with every node's name, value (null or not) and attribute flag.
QString Dump(const TXMLNode& node) {
    // Writing "null" keeps a null value apart from an empty one in the comparison.
    QString out = node.Name() + u'[' + (node.Value().isNull() ? QStringLiteral("null") : node.Value()) +
                  u'|' + QString::number(node.Attribute()) + u']';
    for (const auto& child : node)
        out += u'(' + Dump(*child) + u')';
    return out;
}

// The file loaded, or what loading it would give were its whole text decoded first and parsed as a
// string: the tree or the error.
QString LoadOrError(const QString& path, bool fromFile) {
    TXMLDocument doc(QStringLiteral("R"));
    try {
        if (fromFile) {
            doc.LoadFromFile(path);
        } else {
            const QString text = ReadTextFile(path);
            // Whitespace-only text gets the same "is empty" message LoadFromFile gives, so both
            // paths produce comparable results.
            if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
                return QStringLiteral("File \"%1\" is empty").arg(path);
            doc.SetXML(text); // every case holds an element
        }
    } catch (const EntivaError& e) {
        return e.message();
    }
    return Dump(*doc.Root());
}

} // namespace

// A file is parsed from its UTF-8 bytes where it can be: the tree, and every error, must be those of
// its decoded text parsed as a string.
TEST(XMLDocument, FileReadsAsItsDecodedText) {
    // The cases include declarations, tag letter case, non-ASCII names and values, processing
    // instructions, trailing content, parse errors and a UTF-16 file.
    const QByteArray cases[] = {
        "<A>\r\n<B>1</B>\r\n<C></C>\r\n<D/>\r\n</A>\r\n",
        "\xEF\xBB\xBF<?xml version=\"1.0\" ?>\r\n<A><B>Gr\xC3\xBC\xC3\x9F"
        "e &amp;lt;x&amp;gt;</B></A>",
        "<\xC3\x84"
        "B><\xC3\xBC>x</\xC3\x9C></\xC3\xA4"
        "b>",
        "<a><B>v</b></A>",
        "<A><B>a long value that is not shared between nodes</B><B>1</B><C>1</C></A>",
        "<A>x<?p?>y</A>",
        "<A><B/>t</A>",
        "<A>\xE4</A>",
        "<A></A>\r\n\xC2\xA0\r\n",
        "<A></A>\r\n\xC2\xA0x",
        "<A></A>\r\n\r\nz",
        "<A>\n<B>\n</C>\n</A>",
        "<A><B",
        "<A>\r\n<B>1</B>\r\n",
        "<A/><B></B>",
        "\xC2\xA0",
        " \r\n",
        "\xFF\xFE<\0A\0/\0>\0",
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.xml"));
    for (const QByteArray& bytes : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // expected parses the decoded text as a string, while found loads the file directly; they
        // must agree byte for byte.
        const QString expected = LoadOrError(path, false);
        const QString found = LoadOrError(path, true);
        EXPECT_EQ(found, expected) << bytes.toStdString();
    }
}

// Text nested deeper than the limit is an error naming the line, closed or not; a tree as deep as the
// limit reads and writes back.
TEST(XMLDocument, NestingLimit) {
    // Each opening tag sits on its own line, so the element at depth n starts on line n, and the
    // first one too deep is reported at line kMaxXMLDepth + 1.
    const auto nested = [](int depth, bool closed) {
        QString text;
        for (int i = 0; i < depth; ++i)
            text += QStringLiteral("<A>\n");
        if (closed)
            for (int i = 0; i < depth; ++i)
                text += QStringLiteral("</A>\n");
        return text;
    };
    EXPECT_EQ(RoundTrip(nested(kMaxXMLDepth, true)).count(QStringLiteral("</A>")), kMaxXMLDepth);

    const QString tooDeep = QStringLiteral("Elements are nested more than %1 levels deep at line %2")
                                .arg(kMaxXMLDepth)
                                .arg(kMaxXMLDepth + 1);
    // 100000 levels, closed or not, give the same message at the same line, so parsing stops at
    // the first element beyond the limit.
    for (const auto& [depth, closed] :
         {std::pair{kMaxXMLDepth + 1, true}, std::pair{100000, true}, std::pair{100000, false}}) {
        TXMLDocument doc(QStringLiteral("R"));
        EXPECT_THROW_MSG(doc.SetXML(nested(depth, closed)), tooDeep);
    }
}

// Trees built by code have no depth limit: freeing, writing and copying them take no stack per level.
TEST(XMLNode, DeepTreesBuiltByCodeWriteCopyAndFree) {
    // Building 500000 levels with AddChild meets no limit; only parsed text is limited.
    constexpr int depth = 500000;
    TXMLDocument doc(QStringLiteral("R"));
    TXMLNode* node = doc.Root();
    for (int i = 0; i < depth; ++i)
        node = node->AddChild(QStringLiteral("A"));
    node->SetValue(QStringLiteral("<x>"));
    const QString xml = doc.GetXML();
    // The innermost A carries the escaped value on its one line; every other level takes an
    // opening and a closing line around it.
    const QString expected = QStringLiteral("<R>\r\n") + QStringLiteral("<A>\r\n").repeated(depth - 1) +
                             QStringLiteral("<A>&amp;lt;x&amp;gt;</A>\r\n") +
                             QStringLiteral("</A>\r\n").repeated(depth - 1) + QStringLiteral("</R>\r\n");
    EXPECT_TRUE(xml == expected); // not printed when it fails: megabytes

    TXMLNode holder;
    // AddCopy makes a full copy, so the copy of a copy writes the same text nested once more under
    // R.
    TXMLNode* copy = holder.AddCopy(*doc.Root());
    TXMLDocument again(QStringLiteral("R"));
    again.Root()->AddCopy(*copy);
    EXPECT_TRUE(again.GetXML() == QStringLiteral("<R>\r\n") + xml + QStringLiteral("</R>\r\n"));
    doc.Clear();
    EXPECT_EQ(doc.GetXML(), QStringLiteral("<R/>\r\n")); // a cleared document keeps its root
}

// Copying the root into itself must not include the new copy, so the copy holds only the three
// original children.
TEST(XMLNode, CopyKeepsNamesValuesAndOrder) {
    TXMLDocument doc(QStringLiteral("R"));
    doc.SetXML(QStringLiteral("<R><a>1</a><B><C/><d>x&amp;lt;</d></B><E></E></R>"));
    TXMLNode* copy = doc.Root()->AddCopy(*doc.Root());
    EXPECT_EQ(copy->Owner(), doc.Root());
    // Parsed names keep their letter case ("a", "d"), unlike names created through AddChild.
    EXPECT_EQ(doc.GetXML(), QStringLiteral("<R>\r\n<a>1</a>\r\n<B>\r\n<C/>\r\n<d>x&amp;lt;</d>\r\n</B>\r\n"
                                           "<E></E>\r\n<R>\r\n<a>1</a>\r\n<B>\r\n<C/>\r\n<d>x&amp;lt;</d>\r\n"
                                           "</B>\r\n<E></E>\r\n</R>\r\n</R>\r\n"));
}

// Nameless nodes stand for their children; a valued node's children follow its value.
TEST(XMLDocument, WriterForms) {
    // A nameless child writes its children in its place. A valued element writes its value before
    // its children. A nameless node with only a value writes nothing.
    TXMLDocument doc(QStringLiteral("R"));
    TXMLNode* group = doc.Root()->AddChild(QString());
    group->WriteString(QStringLiteral("A"), QStringLiteral("1"));
    group->AddChild(QStringLiteral("E"));
    TXMLNode* b = doc.Root()->AddChild(QStringLiteral("B"));
    b->SetValue(QStringLiteral("x"));
    b->AddChild(QStringLiteral("C"));
    doc.Root()->AddChild(QString())->SetValue(QStringLiteral("dropped"));
    EXPECT_EQ(doc.GetXML(), QStringLiteral("<R>\r\n<A>1</A>\r\n<E/>\r\n<B>x<C/>\r\n</B>\r\n</R>\r\n"));
    // A nameless root also writes only its children, so the output is just <X/>.
    TXMLDocument nameless{QString()};
    nameless.Root()->AddChild(QStringLiteral("X"));
    EXPECT_EQ(nameless.GetXML(), QStringLiteral("<X/>\r\n"));
}
