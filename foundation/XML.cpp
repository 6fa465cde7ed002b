#include "XML.h"

#include "Errors.h"

#include "TextFile.h"

#include <QByteArrayView>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

// ---------------------------------------------------------------------------------------------------
// Node pool: a free list over slabs that are kept for the life of the process, so that building and
// freeing big trees does not churn the general allocator. Under the address sanitizer nodes come from
// the ordinary allocator, so that it can still see use after free.

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolNodes = false;
#else
constexpr bool kPoolNodes = true;
#endif

class TNodePool {
public:
    void* Allocate() {
        TSpinGuard guard(FLock);
        if (!FFree) Grow();
        void* p = FFree;
        FFree = *static_cast<void**>(p);
        return p;
    }
    void Free(void* p) {
        TSpinGuard guard(FLock);
        *static_cast<void**>(p) = FFree;
        FFree = p;
    }

private:
    struct TSpinGuard {
        explicit TSpinGuard(std::atomic_flag& f) : Flag(f) {
            while (Flag.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~TSpinGuard() { Flag.clear(std::memory_order_release); }
        std::atomic_flag& Flag;
    };
    static constexpr std::size_t kSlabNodes = 4096;
    static constexpr std::size_t kNodeSize =
        (sizeof(TXMLNode) + alignof(TXMLNode) - 1) / alignof(TXMLNode) * alignof(TXMLNode);
    void Grow() {
        auto& slab = FSlabs.emplace_back(std::make_unique_for_overwrite<std::byte[]>(kSlabNodes * kNodeSize));
        for (std::size_t i = kSlabNodes; i-- > 0;) {
            void* node = slab.get() + i * kNodeSize;
            *static_cast<void**>(node) = FFree;
            FFree = node;
        }
    }
    std::atomic_flag FLock = ATOMIC_FLAG_INIT;
    void* FFree = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> FSlabs;
};

// Never destroyed: trees held by other statics may be freed after this file's statics are gone.
TNodePool& Pool() {
    alignas(TNodePool) static std::byte storage[sizeof(TNodePool)];
    static TNodePool* pool = new (storage) TNodePool;
    return *pool;
}

} // namespace

void* TXMLNode::operator new(std::size_t size) {
    if (!kPoolNodes || size != sizeof(TXMLNode)) return ::operator new(size);
    return Pool().Allocate();
}

void TXMLNode::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPoolNodes || size != sizeof(TXMLNode))
        ::operator delete(p);
    else
        Pool().Free(p);
}

// ---------------------------------------------------------------------------------------------------
// TXMLNode

TXMLNode::TXMLNode(TXMLNode* AOwner) {
    if (AOwner) {
        FOwner = AOwner;
        AOwner->FChildren.emplace_back(this);
    }
}

TXMLNode::~TXMLNode() {
    Clear();
}

void TXMLNode::SetValue(const QString& value) {
    FValue = value;
    FAttribute = true;
}

void TXMLNode::Clear() {
    // Without recursion, however deep the tree, and in the order a recursive destructor would free:
    // the last child's subtree first, each node after its children. The pool hands freed nodes out
    // again last first, so that the next tree parsed lies in memory in document order.
    if (FChildren.empty()) return;
    QVarLengthArray<TXMLNode*, 64> path{this};
    for (;;) {
        TXMLNode* node = path.back();
        auto& children = node->FChildren;
        while (!children.empty() && children.back()->FChildren.empty())
            children.pop_back(); // a leaf: its destructor finds no children
        if (!children.empty()) {
            path.append(children.back().get());
        } else if (node == this) {
            return;
        } else {
            path.removeLast();
            path.back()->FChildren.pop_back();
        }
    }
}

TXMLNode* TXMLNode::AppendNew(QString name) {
    auto node = std::make_unique<TXMLNode>();
    node->FName = std::move(name);
    node->FOwner = this;
    FChildren.push_back(std::move(node));
    return FChildren.back().get();
}

std::unique_ptr<TXMLNode> TXMLNode::Detach(TXMLNode* node) {
    auto it =
        std::find_if(FChildren.begin(), FChildren.end(), [node](const auto& c) { return c.get() == node; });
    if (it == FChildren.end()) return nullptr;
    std::unique_ptr<TXMLNode> owned = std::move(*it);
    FChildren.erase(it);
    owned->FOwner = nullptr;
    return owned;
}

void TXMLNode::Adopt(std::unique_ptr<TXMLNode> node) {
    node->FOwner = this;
    FChildren.push_back(std::move(node));
}

void TXMLNode::SetOwner(TXMLNode* value) {
    if (value == FOwner) return;
    std::unique_ptr<TXMLNode> self;
    if (FOwner) self = FOwner->Detach(this);
    if (value) {
        if (self)
            value->Adopt(std::move(self));
        else { // a free-standing node: the new owner takes it over
            FOwner = value;
            value->FChildren.emplace_back(this);
        }
    }
}

TXMLNode* TXMLNode::Find(QStringView tag) const {
    for (const auto& child : FChildren)
        if (SameText(child->FName, tag)) return child.get();
    return nullptr;
}

TXMLNode* TXMLNode::AddChild(const QString& tag) {
    return AppendNew(StrUpperCase(tag));
}

TXMLNode* TXMLNode::AddUnique(const QString& tag) {
    if (TXMLNode* found = Find(tag)) return found;
    return AddChild(tag);
}

void TXMLNode::CopyAttr(const TXMLNode& source) {
    for (const auto& child : source.FChildren)
        if (child->FAttribute) AppendNew(child->FName)->SetValue(child->FValue);
}

TXMLNode* TXMLNode::AddCopy(const TXMLNode& source) {
    // Built apart and adopted at the end, so that copying a node into its own subtree terminates.
    auto copy = std::make_unique<TXMLNode>();
    std::vector<std::pair<const TXMLNode*, TXMLNode*>> pending{{&source, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        to->FName = from->FName;
        to->FValue = from->FValue;
        to->FAttribute = from->FAttribute;
        for (const auto& child : from->FChildren)
            pending.emplace_back(child.get(), to->AppendNew(QString()));
    }
    TXMLNode* added = copy.get();
    Adopt(std::move(copy));
    return added;
}

void TXMLNode::MoveNode(QStringView name, TXMLNode* dest) {
    if (TXMLNode* node = Find(name)) node->SetOwner(dest);
}

void TXMLNode::MoveChildren(TXMLNode* dest) {
    while (!FChildren.empty())
        FChildren.back()->SetOwner(dest);
}

void TXMLNode::RenameNode(QStringView oldName, const QString& newName) {
    if (TXMLNode* node = Find(oldName)) node->FName = newName;
}

void TXMLNode::DeleteNode(QStringView name) {
    if (TXMLNode* node = Find(name)) DestroyNode(node);
}

void TXMLNode::DestroyNode(TXMLNode* node) {
    Detach(node);
}

QString TXMLNode::ReadString(QStringView tag, const QString& defaultValue) const {
    const TXMLNode* node = Find(tag);
    return node ? node->FValue : defaultValue;
}

int TXMLNode::ReadInteger(QStringView tag, int defaultValue) const {
    const TXMLNode* node = Find(tag);
    return node ? StrToIntDef(node->FValue, defaultValue) : defaultValue;
}

bool TXMLNode::ReadBoolean(QStringView tag, bool defaultValue) const {
    return ReadInteger(tag, defaultValue ? 1 : 0) == 1;
}

TColor TXMLNode::ReadColor(QStringView tag, TColor defaultValue) const {
    const TXMLNode* node = Find(tag);
    TColor color;
    if (node && TryStrToRGB(node->FValue, color)) return color;
    return defaultValue;
}

double TXMLNode::ReadFloat(QStringView tag, double defaultValue) const {
    const TXMLNode* node = Find(tag);
    double value;
    if (node && TryNativeStrToFloat(node->FValue, value)) return value;
    return defaultValue;
}

void TXMLNode::WriteString(const QString& tag, const QString& value) {
    TXMLNode* node = Find(tag);
    if (!node) node = AddChild(tag);
    node->SetValue(value);
}

void TXMLNode::WriteInteger(const QString& tag, int value) {
    WriteString(tag, QString::number(value));
}

void TXMLNode::WriteBoolean(const QString& tag, bool value) {
    WriteString(tag, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TXMLNode::WriteColor(const QString& tag, TColor value) {
    WriteString(tag, RGBToStr(value));
}

void TXMLNode::WriteFloat(const QString& tag, double value) {
    WriteString(tag, NativeFloatToStr(value));
}

// ---------------------------------------------------------------------------------------------------
// Escaping. Every entity is escaped once more by the final "&" step, so "<" is stored as "&amp;lt;";
// files rely on this form. Reading undoes "&amp;" first, so the single-escaped form reads correctly too.

QString XMLEscape(const QString& value) {
    const QChar* begin = value.constData();
    const QChar* end = begin + value.size();
    const QChar* p = begin;
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c == u'<' || c == u'>' || c == u'"' || c == u'\'' || c == u'&') break;
    }
    if (p == end) return value;
    QString out;
    out.reserve(value.size() + 16);
    out.append(begin, p - begin);
    for (; p != end; ++p) {
        switch (p->unicode()) {
        case u'<':
            out.append(QLatin1String("&amp;lt;"));
            break;
        case u'>':
            out.append(QLatin1String("&amp;gt;"));
            break;
        case u'"':
            out.append(QLatin1String("&amp;quot;"));
            break;
        case u'\'':
            out.append(QLatin1String("&amp;apos;"));
            break;
        case u'&':
            out.append(QLatin1String("&amp;"));
            break;
        default:
            out.append(*p);
        }
    }
    return out;
}

QString XMLUnescape(const QString& value) {
    if (!value.contains(u'&')) return value;
    QString s = value;
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    return s;
}

// ---------------------------------------------------------------------------------------------------
// Parser: one pass over the text, as UTF-16 (a document set from a string) or as UTF-8 (a file, read
// without first converting the whole of it). Element names and short values are shared between nodes
// that hold the same text, so a document of many thousands of nodes holds each distinct one once.

namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const char16_t* FindUnit(const char16_t* from, const char16_t* end, char16_t c) {
    const qsizetype at = QStringView(from, end - from).indexOf(QChar(c));
    return at < 0 ? end : from + at;
}

const char* FindUnit(const char* from, const char* end, char c) {
    const void* at = std::memchr(from, c, size_t(end - from));
    return at ? static_cast<const char*>(at) : end;
}

// A slice of the text as a string: empty, not null, when the slice is empty.
QString ToText(QStringView text) {
    return QString(text.data(), text.size());
}

QString ToText(QByteArrayView text) {
    return text.isEmpty() ? QString(reinterpret_cast<const QChar*>(u""), 0) : QString::fromUtf8(text);
}

void AppendText(QString& to, QStringView text) {
    to.append(text);
}

void AppendText(QString& to, QByteArrayView text) {
    to.append(QString::fromUtf8(text));
}

bool SameName(QStringView a, QStringView b) {
    return SameText(a, b);
}

// As SameText, for a name still in UTF-8: ASCII on both sides (nearly always) is compared here.
bool SameName(QByteArrayView a, QStringView b) {
    const bool ascii = std::all_of(a.begin(), a.end(), [](char c) { return uchar(c) < 0x80; }) &&
                       std::all_of(b.begin(), b.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) return SameText(QString::fromUtf8(a), b);
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t c = uchar(a[i]), d = b[i].unicode();
        if (c == d) continue;
        const char16_t lc = c | 0x20;
        if (lc != (d | 0x20) || lc < u'a' || lc > u'z') return false;
    }
    return true;
}

// The offset of the first character that is not white space, or -1.
qsizetype FirstNonSpace(QStringView text) {
    const auto found = std::find_if(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
    return found == text.end() ? -1 : found - text.begin();
}

template <typename Char>
using TSpan = std::conditional_t<std::is_same_v<Char, char>, QByteArrayView, QStringView>;

} // namespace

// The readers' way into the nodes they build.
class TXMLParser {
public:
    static std::unique_ptr<TXMLNode> NewNode(QString name, TXMLNode* owner) {
        auto node = std::make_unique<TXMLNode>();
        node->FName = std::move(name);
        node->FOwner = owner;
        return node;
    }
    static void SetName(TXMLNode& node, QString name) { node.FName = std::move(name); }
    static void SetValue(TXMLNode& node, QString value) {
        node.FValue = std::move(value);
        node.FAttribute = true;
    }
    static std::vector<std::unique_ptr<TXMLNode>>& Children(TXMLNode& node) { return node.FChildren; }
};

template <typename Char> class TXMLReader {
    static constexpr qsizetype kSharedValueLength = 16;
    using TView = TSpan<Char>;

public:
    TXMLReader(const Char* text, qsizetype size, TXMLNode& root) : FText(text), FSize(size), FRoot(root) {}

    // Returns whether the text held an element.
    bool Run() {
        const Char* data = FText;
        const Char* end = data + FSize;
        const Char* pos = data;
        while (pos < end) {
            const Char* lt = FindUnit(pos, end, Char('<'));
            if (FRootClosed) CheckSpace(pos, lt);
            FLine += int(std::count(pos, lt, Char('\n')));
            if (lt == end) break;
            const Char* gt = FindUnit(lt + 1, end, Char('>'));
            if (gt == end) throw EntivaError(QStringLiteral("Closing bracket expected >"));
            FGatherEnd = lt - data;
            Tag(TView(lt + 1, gt - lt - 1));
            FLine += int(std::count(lt, gt, Char('\n')));
            pos = gt + 1;
            FGatherStart = pos - data;
        }
        if (FDepth > 0)
            throw EntivaError(
                QStringLiteral("Unexpected end of document: element \"%1\" is not closed at line %2")
                    .arg(FCurrent ? FCurrent->Name() : QString())
                    .arg(FLine));
        return FCurrent != nullptr;
    }

private:
    // Text after the root element may only be white space.
    void CheckSpace(const Char* from, const Char* to) {
        if constexpr (std::is_same_v<Char, char>) {
            const char* text = std::find_if(from, to, [](char c) { return !IsAsciiSpace(c); });
            if (text == to) return;
            if (uchar(*text) < 0x80) {
                FLine += int(std::count(from, text, '\n'));
                AfterRoot();
            }
            const QString decoded = QString::fromUtf8(from, to - from); // white space beyond ASCII
            const qsizetype at = FirstNonSpace(decoded);
            if (at < 0) return;
            FLine += int(std::count(decoded.begin(), decoded.begin() + at, QChar(u'\n')));
        } else {
            const qsizetype at = FirstNonSpace(QStringView(from, to - from));
            if (at < 0) return;
            FLine += int(std::count(from, from + at, u'\n'));
        }
        AfterRoot();
    }

    // A document has one root: a second element (a file written twice into one, a record appended after
    // the end) would otherwise be read into the first or lost without a word.
    [[noreturn]] Q_NEVER_INLINE void AfterRoot() const {
        throw EntivaError(
            QStringLiteral("Content after the root element \"%1\" at line %2").arg(FRoot.Name()).arg(FLine));
    }

    void Tag(TView tag) {
        if (tag.isEmpty() || tag.front() == Char('?')) {
            KeepGathered();
            return;
        }
        if (tag.front() == Char('/'))
            CloseTag(tag.sliced(1));
        else if (tag.back() == Char('/'))
            EmptyElement(tag.chopped(1));
        else
            OpenTag(tag);
    }

    void CloseTag(TView name) {
        if (!FLastOpened.isEmpty() && SameName(name, FLastOpened)) {
            TXMLParser::SetValue(*FCurrent, Value());
            FLastOpened = {};
            FGathered.resize(0);
        } else if (!FCurrent || !SameName(name, FCurrent->Name())) {
            throw EntivaError(
                QStringLiteral("Token \"%1\" expected at line %2").arg(ToText(name)).arg(FLine));
        } else {
            KeepGathered();
        }
        if (FDepth > 0) HandOverChildren();
        FCurrent = FCurrent->Owner() ? FCurrent->Owner() : &FRoot;
        FRootClosed = --FDepth == 0;
    }

    void EmptyElement(TView name) {
        if (FRootClosed) AfterRoot();
        // An empty root element has no owner to keep its name: the document keeps its own.
        if (FCurrent) {
            AppendChild(Intern(name));
        } else {
            FCurrent = &FRoot;
            FRootClosed = true;
        }
        FLastOpened = FCurrent->Name();
        FGathered.resize(0);
    }

    void OpenTag(TView name) {
        if (FDepth >= kMaxXMLDepth) [[unlikely]]
            TooDeep();
        if (FRootClosed) AfterRoot();
        FGathered.resize(0);
        if (!FCurrent) {
            FCurrent = &FRoot;
            TXMLParser::SetName(FRoot, Intern(name));
        } else {
            FCurrent = AppendChild(Intern(name));
        }
        FLastOpened = FCurrent->Name();
        if (FLevels.size() <= size_t(FDepth)) FLevels.emplace_back();
        ++FDepth;
    }

    // The children of each open element are gathered apart and handed over when it closes, so that
    // its list is allocated once at its size rather than grown child by child.
    TXMLNode* AppendChild(QString name) {
        auto& level = FLevels[size_t(FDepth - 1)];
        level.push_back(TXMLParser::NewNode(std::move(name), FCurrent));
        return level.back().get();
    }

    void HandOverChildren() {
        auto& level = FLevels[size_t(FDepth - 1)];
        if (level.empty()) return;
        auto& children = TXMLParser::Children(*FCurrent);
        children.reserve(children.size() + level.size());
        std::move(level.begin(), level.end(), std::back_inserter(children));
        level.clear();
    }

    [[noreturn]] Q_NEVER_INLINE void TooDeep() const {
        throw EntivaError(QStringLiteral("Elements are nested more than %1 levels deep at line %2")
                              .arg(kMaxXMLDepth)
                              .arg(FLine));
    }

    // The value of the element closing now. Short plain values (flags, numbers, colours, type names)
    // repeat across a model: each distinct one is held once and shared by every node that has it, which
    // saves an allocation per node while parsing and freeing, and the memory of the copies.
    QString Value() {
        const qsizetype length = FGatherEnd - FGatherStart;
        if (FGathered.isEmpty() && length > 0 && length <= kSharedValueLength) {
            const TView text(FText + FGatherStart, length);
            if (!text.contains(Char('&'))) return Intern(text);
        }
        return XMLUnescape(Gathered());
    }

    // The text gathered since the last tag that emptied it.
    QString Gathered() {
        if (FGathered.isEmpty()) return ToText(TView(FText + FGatherStart, FGatherEnd - FGatherStart));
        KeepGathered();
        return FGathered;
    }

    void KeepGathered() { AppendText(FGathered, TView(FText + FGatherStart, FGatherEnd - FGatherStart)); }

    // One copy of each distinct name or short value: an open-addressed table, as every element looks
    // its name up once. The keys are slices of the text, which outlives the parse.
    QString Intern(TView text) {
        if (FNamesUsed * 2 >= FNames.size()) GrowNames();
        const size_t hash = qHash(text);
        for (size_t i = hash & (FNames.size() - 1);; i = (i + 1) & (FNames.size() - 1)) {
            TName& slot = FNames[i];
            if (slot.Text.isNull()) {
                slot = {hash, text, ToText(text)};
                ++FNamesUsed;
                return slot.Text;
            }
            if (slot.Hash == hash && slot.Key.size() == text.size() &&
                std::equal(text.begin(), text.end(), slot.Key.begin()))
                return slot.Text;
        }
    }

    void GrowNames() {
        std::vector<TName> old(std::max<size_t>(FNames.size() * 2, 256));
        old.swap(FNames);
        for (TName& name : old) {
            if (name.Text.isNull()) continue;
            size_t i = name.Hash & (FNames.size() - 1);
            while (!FNames[i].Text.isNull())
                i = (i + 1) & (FNames.size() - 1);
            FNames[i] = std::move(name);
        }
    }

    const Char* FText;
    qsizetype FSize;
    TXMLNode& FRoot;
    TXMLNode* FCurrent = nullptr;
    QStringView FLastOpened; // the name of a node of the tree, which outlives the parse
    QString FGathered;
    qsizetype FGatherStart = 0;
    qsizetype FGatherEnd = 0;
    int FLine = 1;
    int FDepth = 0;
    bool FRootClosed = false;
    struct TName {
        size_t Hash = 0;
        TView Key;
        QString Text;
    };
    std::vector<TName> FNames; // a power of two slots, at most half of them used
    size_t FNamesUsed = 0;
    std::vector<std::vector<std::unique_ptr<TXMLNode>>> FLevels;
};

// ---------------------------------------------------------------------------------------------------
// Writer

namespace {

const QLatin1String kCRLF("\r\n");

// Writes a node without children whole and returns false; else writes its start tag and value and
// returns true: its children and end tag follow. A nameless node stands for its children alone.
bool WriteStart(const TXMLNode& node, QString& out) {
    if (node.Name().isEmpty()) return node.Count() > 0;
    if (node.Count() == 0) {
        if (node.Attribute())
            out += u'<' + node.Name() + u'>' + XMLEscape(node.Value()) + QLatin1String("</") + node.Name() +
                   u'>' + kCRLF;
        else
            out += u'<' + node.Name() + QLatin1String("/>") + kCRLF;
        return false;
    }
    out += u'<' + node.Name() + u'>';
    if (node.Attribute())
        out += XMLEscape(node.Value());
    else
        out += kCRLF;
    return true;
}

void WriteEnd(const TXMLNode& node, QString& out) {
    if (!node.Name().isEmpty()) out += QLatin1String("</") + node.Name() + u'>' + kCRLF;
}

// Depth first with a stack of its own, so that a tree of any depth is written.
void WriteTree(const TXMLNode& root, QString& out) {
    struct TLevel {
        const TXMLNode* Node;
        int Next;
    };
    std::vector<TLevel> open;
    open.reserve(32);
    if (WriteStart(root, out)) open.push_back({&root, 0});
    while (!open.empty()) {
        TLevel& level = open.back();
        if (level.Next == level.Node->Count()) {
            WriteEnd(*level.Node, out);
            open.pop_back();
            continue;
        }
        const TXMLNode& child = *level.Node->Child(level.Next++);
        if (WriteStart(child, out)) open.push_back({&child, 0});
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TXMLDocument

TXMLDocument::TXMLDocument(const QString& AName) : FRoot(std::make_unique<TXMLNode>()) {
    FRoot->SetName(AName);
}

void TXMLDocument::Clear() {
    FXML.clear();
    auto root = std::make_unique<TXMLNode>();
    root->SetName(FRoot->Name()); // a cleared document still writes its root element
    FRoot = std::move(root);
}

QString TXMLDocument::GetXML() {
    // Documents written one after another (undo snapshots) are about the same size: start at the last
    // one's, so that a big text is not copied on every doubling of its buffer.
    static std::atomic<qsizetype> lastSize{qsizetype(1) << 12};
    FXML = QString();
    FXML.reserve(lastSize.load(std::memory_order_relaxed) + 1024);
    WriteTree(*FRoot, FXML);
    lastSize.store(FXML.size(), std::memory_order_relaxed);
    return FXML;
}

void TXMLDocument::SetXML(const QString& Value) {
    Parse(Value);
}

bool TXMLDocument::Parse(const QString& Value) {
    auto root = std::make_unique<TXMLNode>();
    root->SetName(FRoot->Name());
    const bool element =
        TXMLReader<char16_t>(reinterpret_cast<const char16_t*>(Value.utf16()), Value.size(), *root).Run();
    FRoot = std::move(root);
    FXML = Value;
    return element;
}

void TXMLDocument::LoadFromFile(const QString& FileName) {
    // A file in valid UTF-8 (nearly every one) is parsed as it is; any other is first decoded whole,
    // as ReadTextFile does.
    const QByteArray bytes = ReadFileBytes(FileName);
    QByteArrayView utf8(bytes);
    if (utf8.startsWith("\xEF\xBB\xBF")) utf8 = utf8.sliced(3);
    const char* text = std::find_if(utf8.begin(), utf8.end(), [](char c) { return !IsAsciiSpace(c); });
    const bool asIs = utf8.isValidUtf8() && (text == utf8.end() || uchar(*text) < 0x80);
    TXMLDocument loaded(FRoot->Name());
    bool element;
    if (asIs) {
        if (text == utf8.end()) throw EntivaError(QStringLiteral("File \"%1\" is empty").arg(FileName));
        auto root = std::make_unique<TXMLNode>();
        root->SetName(FRoot->Name());
        element = TXMLReader<char>(utf8.data(), utf8.size(), *root).Run();
        loaded.FRoot = std::move(root);
    } else {
        const QString decoded = DecodeText(bytes);
        if (std::all_of(decoded.begin(), decoded.end(), [](QChar c) { return c.isSpace(); }))
            throw EntivaError(QStringLiteral("File \"%1\" is empty").arg(FileName));
        element = loaded.Parse(decoded);
    }
    if (!element) throw EntivaError(QStringLiteral("File \"%1\" holds no XML element").arg(FileName));
    *this = std::move(loaded);
}

void TXMLDocument::SaveToFile(const QString& FileName) {
    WriteTextFile(FileName, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n") + GetXML(),
                  true);
}
