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
    Out += u'<';
    Out += Element.Name;
    Out += u'>';
    if (Element.Leaf) {
        Out += XMLEscape(Element.Value);
    } else {
        Out += QLatin1String("\r\n");
        for (const auto& child : Element.Children)
            Write(*child, Out);
    }
    Out += QLatin1String("</");
    Out += Element.Name;
    Out += QLatin1String(">\r\n");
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

enum class TTreeChange { Delete, Duplicate, SwapSiblings, SwapAnywhere };

// The mutants of one model file, drawn from a random engine that the caller seeds.
class TMutator {
public:
    TMutator(const QString& AText, std::mt19937& ARandom) : FText(AText), FRandom(ARandom) {
        TXMLDocument doc(QStringLiteral("ENTIVA"));
        doc.SetXML(FText);
        FTree = FromNode(*doc.Root());
        static const QRegularExpression number(QStringLiteral(">(-?[0-9]+)</"));
        for (const QRegularExpressionMatch& m : number.globalMatch(FText))
            FNumbers.emplace_back(m.capturedStart(1), m.capturedLength(1));
        for (qsizetype at = FText.indexOf(u'\n'); at >= 0; at = FText.indexOf(u'\n', at + 1))
            FLineStarts.push_back(at + 1);
    }

    QString Truncate() { return FText.left(qsizetype(Pick(size_t(FText.size())))); }

    // One number of the file (the value of an element) replaced by one that a reader must not trust.
    QString BreakNumber() {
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
        const auto [start, length] = FNumbers[Pick(FNumbers.size())];
        QString text = FText;
        return text.replace(start, length, QString::fromLatin1(broken[Pick(std::size(broken))]));
    }

    // Levels of nesting put in at the start of a line; Closed leaves them well formed.
    QString Nest(int Levels, bool Closed) {
        const qsizetype at = FLineStarts[Pick(FLineStarts.size())];
        QString nesting = QStringLiteral("<NEST>").repeated(Levels);
        if (Closed) nesting += QStringLiteral("</NEST>").repeated(Levels);
        return FText.left(at) + nesting + QStringLiteral("\r\n") + FText.mid(at);
    }

    // Deletes, duplicates or swaps elements anywhere in the tree.
    QString ChangeTree(TTreeChange Change) {
        std::unique_ptr<TElement> root = FTree->Clone();
        std::vector<std::pair<TElement*, size_t>> slots;
        Collect(*root, slots);
        const auto [parent, index] = slots[Pick(slots.size())];
        auto& children = parent->Children;
        switch (Change) {
        case TTreeChange::Delete:
            children.erase(children.begin() + std::ptrdiff_t(index));
            break;
        case TTreeChange::Duplicate:
            children.insert(children.begin() + std::ptrdiff_t(index), children[index]->Clone());
            break;
        case TTreeChange::SwapSiblings:
            std::swap(children[index], children[Pick(children.size())]);
            break;
        case TTreeChange::SwapAnywhere: { // unless one holds the other
            const auto [other, otherIndex] = slots[Pick(slots.size())];
            if (!Holds(*children[index], other) && !Holds(*other->Children[otherIndex], parent))
                std::swap(children[index], other->Children[otherIndex]);
        }
        }
        QString text;
        text.reserve(FText.size() + 4096);
        Write(*root, text);
        return text;
    }

private:
    // A number in [0, N); the engine's output is fixed by the standard, unlike the distributions'.
    size_t Pick(size_t N) { return N == 0 ? 0 : size_t(FRandom() % N); }

    const QString FText;
    std::mt19937& FRandom;
    std::unique_ptr<TElement> FTree;
    std::vector<std::pair<qsizetype, qsizetype>> FNumbers; // start and length of each number
    std::vector<qsizetype> FLineStarts;
};

struct TMutant {
    QString Name;
    QString Text;
};

// 67 mutants of each shipped example.
std::vector<TMutant> MakeMutants() {
    std::vector<TMutant> mutants;
    std::mt19937 random(20240506);
    const QDir examples(QStringLiteral(ENTIVA_DATA_DIR "/examples"));
    for (const QString& file : examples.entryList({QStringLiteral("*.ntm")}, QDir::Files, QDir::Name)) {
        TMutator m(ReadTextFile(examples.filePath(file)), random);
        const auto add = [&](const char* kind, int n, const std::function<QString()>& make) {
            for (int i = 0; i < n; ++i)
                mutants.push_back({QStringLiteral("%1 %2 %3").arg(file, QLatin1String(kind)).arg(i), make()});
        };
        add("truncated", 10, [&] { return m.Truncate(); });
        add("broken number", 14, [&] { return m.BreakNumber(); });
        add("deleted", 11, [&] { return m.ChangeTree(TTreeChange::Delete); });
        add("duplicated", 11, [&] { return m.ChangeTree(TTreeChange::Duplicate); });
        add("swapped siblings", 8, [&] { return m.ChangeTree(TTreeChange::SwapSiblings); });
        add("swapped elements", 8, [&] { return m.ChangeTree(TTreeChange::SwapAnywhere); });
        add("nested", 2, [&] { return m.Nest(200, true); });
        add("deeply nested", 1, [&] { return m.Nest(20000, true); });
        add("unclosed nesting", 2, [&] { return m.Nest(500, false); });
    }
    return mutants;
}

// How a mutant ended: refused with a message, or loaded (and then saved, reloaded and generated).
enum class TOutcome { Refused, Loaded };

class ModelMutants : public ::testing::Test {
protected:
    // Load, generate, save, reload and save again. The load may refuse the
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
        Generate(loaded);
        loaded.SaveToFile(once);
        TDbDesigner reloaded(ShippedSchemas());
        reloaded.LoadFromFile(once);
        EXPECT_TRUE(reloaded.LoadWarnings().isEmpty())
            << Mutant.Name.toStdString() << ": " << reloaded.LoadWarnings().join(u'\n').toStdString();
        reloaded.SaveToFile(twice);
        EXPECT_EQ(ReadTextFile(twice), ReadTextFile(once)) << Mutant.Name.toStdString();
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
    ASSERT_GE(mutants.size(), 200u);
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
