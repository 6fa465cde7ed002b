// Damaged model files: mutants of the shipped example models (truncated texts, swapped, duplicated and
// deleted elements, broken numbers, deep nesting) go through load, save, reload and generate in one
// process. Each ends in a result or in an EntivaError with a message, never in a crash or another
// exception; a model that loads saves to a file that reloads without repairs and saves to the same text.
// Mutants come from a fixed seed, so a failure names a mutant that can be made again.
#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "foundation/XML.h"
#include "sqlgen/Scripter.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <typeinfo>

namespace {

// An element of a model file as the tests mutate it: a leaf holds a value, a container children.
struct TElement {
    QString Name;
    QString Value;
    bool Leaf = false;
    std::vector<std::unique_ptr<TElement>> Children;

    std::unique_ptr<TElement> Clone() const {
        auto copy = std::make_unique<TElement>(TElement{Name, Value, Leaf, {}});
        for (const auto& child : Children)
            copy->Children.push_back(child->Clone());
        return copy;
    }
};

std::unique_ptr<TElement> FromNode(const TXMLNode& Node) {
    auto element = std::make_unique<TElement>(TElement{Node.Name(), Node.Value(), Node.Attribute(), {}});
    for (const auto& child : Node)
        element->Children.push_back(FromNode(*child));
    return element;
}

// The file format's own form: one element per line, values escaped.
void Write(const TElement& Element, QString& Out) {
    if (Element.Leaf) {
        Out += u'<' + Element.Name + u'>' + XMLEscape(Element.Value) + QStringLiteral("</") + Element.Name +
               QStringLiteral(">\r\n");
        return;
    }
    Out += u'<' + Element.Name + QStringLiteral(">\r\n");
    for (const auto& child : Element.Children)
        Write(*child, Out);
    Out += QStringLiteral("</") + Element.Name + QStringLiteral(">\r\n");
}

// Whether Element is Inner or holds it at some depth.
bool Holds(const TElement& Element, const TElement* Inner) {
    return &Element == Inner || std::any_of(Element.Children.begin(), Element.Children.end(),
                                            [&](const auto& child) { return Holds(*child, Inner); });
}

// Every container of the tree with each of its children's index, parents before children.
void Collect(TElement& Element, std::vector<std::pair<TElement*, size_t>>& Slots) {
    for (size_t i = 0; i < Element.Children.size(); ++i) {
        Slots.emplace_back(&Element, i);
        Collect(*Element.Children[i], Slots);
    }
}

class TMutator {
public:
    explicit TMutator(std::uint32_t Seed) : FRandom(Seed) {}

    // A number in [0, N); the engine's output is fixed by the standard, unlike the distributions'.
    size_t Pick(size_t N) { return N == 0 ? 0 : size_t(FRandom() % N); }

    QString Truncate(const QString& Text) { return Text.left(qsizetype(Pick(size_t(Text.size())))); }

    // One number of the file (the value of an element) replaced by one that a reader must not trust.
    QString BreakNumber(const QString& Text) {
        static const QRegularExpression number(QStringLiteral(">(-?[0-9]+)</"));
        std::vector<QRegularExpressionMatch> matches;
        for (const QRegularExpressionMatch& m : number.globalMatch(Text))
            matches.push_back(m);
        static const char* const broken[] = {"",
                                             "-1",
                                             "-2",
                                             "0",
                                             "2147483648",
                                             "-2147483649",
                                             "1e309",
                                             "NaN",
                                             "0x10",
                                             " 7 ",
                                             "9223372036854775807",
                                             "x",
                                             "1.5",
                                             "99999999999999999999999"};
        if (matches.empty()) return Text;
        const QRegularExpressionMatch& m = matches[Pick(matches.size())];
        QString result = Text;
        return result.replace(m.capturedStart(1), m.capturedLength(1),
                              QString::fromLatin1(broken[Pick(std::size(broken))]));
    }

    // Levels of nesting put between two elements; Closed leaves them well formed.
    QString Nest(const QString& Text, int Levels, bool Closed) {
        const QStringList lines = Text.split(QStringLiteral("\r\n"));
        const qsizetype at = qsizetype(1 + Pick(size_t(lines.size() - 1)));
        QString nesting;
        for (int i = 0; i < Levels; ++i)
            nesting += QStringLiteral("<NEST>");
        for (int i = 0; Closed && i < Levels; ++i)
            nesting += QStringLiteral("</NEST>");
        return (lines.mid(0, at) + QStringList{nesting} + lines.mid(at)).join(QStringLiteral("\r\n"));
    }

    // Deletes, duplicates or swaps elements anywhere in the tree.
    QString ChangeTree(const TXMLNode& Root, int Kind) {
        std::unique_ptr<TElement> root = FromNode(Root);
        std::vector<std::pair<TElement*, size_t>> slots;
        Collect(*root, slots);
        const auto [parent, index] = slots[Pick(slots.size())];
        auto& children = parent->Children;
        switch (Kind) {
        case 0:
            children.erase(children.begin() + std::ptrdiff_t(index));
            break;
        case 1:
            children.insert(children.begin() + std::ptrdiff_t(index), children[index]->Clone());
            break;
        case 2: // with a sibling
            std::swap(children[index], children[Pick(children.size())]);
            break;
        default: { // with an element elsewhere, unless one holds the other
            const auto [other, otherIndex] = slots[Pick(slots.size())];
            TElement* mine = children[index].get();
            TElement* theirs = other->Children[otherIndex].get();
            if (!Holds(*mine, other) && !Holds(*theirs, parent))
                std::swap(children[index], other->Children[otherIndex]);
        }
        }
        QString text;
        Write(*root, text);
        return text;
    }

private:
    std::mt19937 FRandom;
};

struct TMutant {
    QString Name;
    QString Text;
};

std::vector<TMutant> MakeMutants() {
    std::vector<TMutant> mutants;
    TMutator m(20240506);
    const QDir examples(QStringLiteral(ENTIVA_DATA_DIR "/examples"));
    for (const QString& file : examples.entryList({QStringLiteral("*.ntm")}, QDir::Files, QDir::Name)) {
        const QString text = ReadTextFile(examples.filePath(file));
        TXMLDocument doc(QStringLiteral("ENTIVA"));
        doc.SetXML(text);
        const auto add = [&](const QString& kind, int n, const std::function<QString()>& make) {
            for (int i = 0; i < n; ++i)
                mutants.push_back({QStringLiteral("%1 %2 %3").arg(file, kind).arg(i), make()});
        };
        add(QStringLiteral("truncated"), 12, [&] { return m.Truncate(text); });
        add(QStringLiteral("broken number"), 20, [&] { return m.BreakNumber(text); });
        add(QStringLiteral("deleted"), 16, [&] { return m.ChangeTree(*doc.Root(), 0); });
        add(QStringLiteral("duplicated"), 16, [&] { return m.ChangeTree(*doc.Root(), 1); });
        add(QStringLiteral("swapped siblings"), 12, [&] { return m.ChangeTree(*doc.Root(), 2); });
        add(QStringLiteral("swapped elements"), 12, [&] { return m.ChangeTree(*doc.Root(), 3); });
        add(QStringLiteral("nested"), 2, [&] { return m.Nest(text, 200, true); });
        add(QStringLiteral("deeply nested"), 1, [&] { return m.Nest(text, 20000, true); });
        add(QStringLiteral("unclosed nesting"), 1, [&] { return m.Nest(text, 500, false); });
    }
    return mutants;
}

// How a mutant ended: refused with a message, or loaded (and then saved, reloaded and generated).
enum class TOutcome { Refused, Loaded };

class ModelMutants : public ::testing::Test {
protected:
    // Load, save, reload, save again and generate both documents' scripts. The load may refuse the
    // mutant with an EntivaError; once loaded, a model must save and reload, and only generation may
    // raise one (for a template it cannot expand).
    TOutcome Run(const TMutant& Mutant) {
        const QString in = FDir.filePath(QStringLiteral("in.ntm"));
        const QString once = FDir.filePath(QStringLiteral("once.ntm"));
        const QString twice = FDir.filePath(QStringLiteral("twice.ntm"));
        WriteTextFile(in, Mutant.Text);
        TDbDesigner loaded(ShippedSchemas());
        try {
            loaded.LoadFromFile(in);
        } catch (const EntivaError& e) {
            EXPECT_FALSE(e.message().trimmed().isEmpty()) << Mutant.Name.toStdString();
            return TOutcome::Refused;
        }
        loaded.SaveToFile(once);
        Generate(loaded);
        TDbDesigner reloaded(ShippedSchemas());
        reloaded.LoadFromFile(once);
        EXPECT_TRUE(reloaded.LoadWarnings().isEmpty())
            << Mutant.Name.toStdString() << ": " << reloaded.LoadWarnings().join(u'\n').toStdString();
        reloaded.SaveToFile(twice);
        EXPECT_EQ(ReadTextFile(twice), ReadTextFile(once)) << Mutant.Name.toStdString();
        Generate(reloaded);
        return TOutcome::Loaded;
    }

    static void Generate(TDbDesigner& Designer) {
        TScripter scripter(Designer, TGenerateDatabaseConfig());
        scripter.SelectPage(*Designer.DesignPages()->MainPage());
        try {
            scripter.Generate();
        } catch (const EntivaError&) {
            // a template that cannot be expanded is reported with its message
        }
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(ModelMutants, EndInAResultOrAClearError) {
    const std::vector<TMutant> mutants = MakeMutants();
    ASSERT_GT(mutants.size(), 200u);
    int loaded = 0;
    int refused = 0;
    for (const TMutant& mutant : mutants) {
        try {
            (Run(mutant) == TOutcome::Loaded ? loaded : refused)++;
        } catch (const EntivaError& e) {
            ADD_FAILURE() << mutant.Name.toStdString()
                          << ": a loaded model failed later: " << e.message().toStdString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << mutant.Name.toStdString() << ": " << typeid(e).name() << ": " << e.what();
        } catch (...) {
            ADD_FAILURE() << mutant.Name.toStdString() << ": an exception of an unknown type";
        }
    }
    // Both ends are exercised: many mutants load (repaired or not), the broken texts are refused.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 10);
}
