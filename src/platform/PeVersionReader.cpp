/*
 * Finds the version resource of a PE file and looks up values in it without the Windows version
 * API. PeImage checks the headers, loads the section table and walks the three-level resource tree
 * (type, name, language) down to the raw block. The block is then treated as a tree of nested
 * nodes: query() starts at the root and follows one key per path part, and the two value readers
 * decode the node it ends at. Offsets and lengths taken from the file are checked against the
 * enclosing file, section or node before they are used, and a failed check gives an empty result.
 */
#include "platform/PeVersionReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <QtEndian>
#include <algorithm>

namespace platform {

namespace {

// Real version blocks are a few KiB; the cap bounds what a hostile file can make us allocate.
constexpr quint32 kMaxVersionResourceSize = 1u << 20;
// The Windows loader refuses images with more sections.
constexpr quint16 kMaxSections = 96;
constexpr quint32 kRtVersion = 16;
// In a directory entry's target this bit marks a subdirectory; the remaining bits are its offset.
// Without it the target is the offset of a data entry.
constexpr quint32 kHighBit = 0x80000000u;

// Callers check the bounds first; these only decode.
quint16 u16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

struct Section {
    quint32 virtualAddress = 0;
    quint32 rawSize = 0;
    quint32 rawPointer = 0;
};

struct DirectoryEntry {
    quint32 name = 0;
    quint32 target = 0;
};

class PeImage {
public:
    explicit PeImage(const QString& path) : file_(path) {}

    // Call once per object: the file stays open afterwards, so a second open() would fail and give
    // an empty result. size_ must be set before readHeaders(), because readFile() checks against
    // it.
    QByteArray versionResource() {
        if (!QFileInfo(file_.fileName()).isFile() || !file_.open(QIODevice::ReadOnly))
            return {};
        size_ = file_.size();
        if (!readHeaders() || resourceRva_ == 0)
            return {};

        const auto types = readDirectory(0);
        if (!types)
            return {};
        // The top level is keyed by resource type. The version entry must lead to a subdirectory,
        // as a name level has to follow.
        const auto type = std::find_if(types->cbegin(), types->cend(), [](const DirectoryEntry& e) {
            return e.name == kRtVersion && (e.target & kHighBit) != 0;
        });
        if (type == types->cend())
            return {};

        const auto names = readDirectory(type->target & ~kHighBit);
        if (!names || names->isEmpty() || (names->first().target & kHighBit) == 0)
            return {};
        // The first language is taken, and here the high bit must be clear: the third level has to
        // end in a data entry, not in another directory.
        const auto languages = readDirectory(names->first().target & ~kHighBit);
        if (!languages || languages->isEmpty() || (languages->first().target & kHighBit) != 0)
            return {};

        const auto dataEntry = readResource(languages->first().target, 16);
        if (!dataEntry)
            return {};
        // The data entry's address is relative to the image, not to the resource directory, so it
        // goes through readRva() and not readResource().
        const quint32 dataRva = u32(*dataEntry, 0);
        const quint32 dataSize = u32(*dataEntry, 4);
        if (dataSize == 0 || dataSize > kMaxVersionResourceSize)
            return {};
        return readRva(dataRva, dataSize).value_or(QByteArray());
    }

private:
    std::optional<QByteArray> readFile(qint64 offset, qint64 length) {
        // The length is compared with what is left after the offset, which cannot overflow as
        // offset + length could. The earlier test offset <= size_ keeps the difference from being
        // negative.
        if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset)
            return std::nullopt;
        if (!file_.seek(offset))
            return std::nullopt;
        QByteArray bytes = file_.read(length);
        if (bytes.size() != length)
            return std::nullopt;
        return bytes;
    }

    // Maps an image address to a file offset through the section that holds it. With a section at
    // 0x3000, raw size 0x200 and raw pointer 0x1400, address 0x3010 has delta 0x10 and is read at
    // 0x1410. The whole range must lie in the section's raw data; an address that has no bytes in
    // the file gives nullopt.
    std::optional<QByteArray> readRva(quint32 rva, quint32 length) {
        for (const Section& section : sections_) {
            if (rva < section.virtualAddress)
                continue;
            const quint64 delta = rva - section.virtualAddress;
            if (delta < section.rawSize && delta + length <= section.rawSize)
                return readFile(qint64(section.rawPointer) + qint64(delta), length);
        }
        return std::nullopt;
    }

    // Offsets inside the resource tree are relative to the start of the resource directory.
    std::optional<QByteArray> readResource(quint32 offset, quint32 length) {
        // Added in 64 bits so that a large offset is refused instead of wrapping round to a low
        // address.
        const quint64 rva = quint64(resourceRva_) + offset;
        if (rva > 0xFFFFFFFFu)
            return std::nullopt;
        return readRva(quint32(rva), length);
    }

    std::optional<QList<DirectoryEntry>> readDirectory(quint32 offset) {
        const auto header = readResource(offset, 16);
        // The second test keeps offset + 16 below from wrapping.
        if (!header || offset > 0xFFFFFFFFu - 16)
            return std::nullopt;
        // Named entries come first, then those with numeric ids; both kinds are 8 bytes long. Two
        // 16-bit counts add up to at most 131070, so count * 8 fits in 32 bits.
        const quint32 count = quint32(u16(*header, 12)) + u16(*header, 14);
        const auto table = readResource(offset + 16, count * 8);
        if (!table)
            return std::nullopt;
        QList<DirectoryEntry> entries;
        entries.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            entries.append({u32(*table, qsizetype{i} * 8), u32(*table, qsizetype{i} * 8 + 4)});
        return entries;
    }

    bool readHeaders() {
        const auto dos = readFile(0, 64);
        if (!dos || !dos->startsWith("MZ"))
            return false;
        // Held in 64 bits, so the additions below cannot wrap whatever the file says.
        const qint64 peOffset = u32(*dos, 0x3C);
        const auto coff = readFile(peOffset, 24);
        // The literal keeps its two NUL bytes; a plain C string would be compared up to "PE" and
        // no further.
        if (!coff || !coff->startsWith(QByteArrayLiteral("PE\0\0")))
            return false;
        const quint16 sectionCount = u16(*coff, 6);
        const quint16 optionalSize = u16(*coff, 20);
        if (sectionCount == 0 || sectionCount > kMaxSections)
            return false;

        const auto optionalHeader = readFile(peOffset + 24, optionalSize);
        if (!optionalHeader || optionalHeader->size() < 2)
            return false;
        const quint16 magic = u16(*optionalHeader, 0);
        // The directory table starts at 96 in a 32-bit optional header and at 112 in a 64-bit one.
        // Its entry count is the 4 bytes before it, and each entry takes 8 bytes, so entry 2 of a
        // 32-bit image is at 96 + 16 = 112.
        const qsizetype directories = magic == 0x10b ? 96 : magic == 0x20b ? 112 : -1;
        constexpr qsizetype kResourceDirectory = 2;
        if (directories < 0 || optionalHeader->size() < directories + (kResourceDirectory + 1) * 8)
            return false;
        // Too few directories for a resource entry is still a valid image: resourceRva_ stays 0,
        // which versionResource() takes as having no resources.
        if (u32(*optionalHeader, directories - 4) <= kResourceDirectory)
            return true;
        resourceRva_ = u32(*optionalHeader, directories + kResourceDirectory * 8);

        // The section table follows the optional header, whose length is the one stated in the
        // file, not a fixed size.
        const auto table = readFile(peOffset + 24 + optionalSize, qint64(sectionCount) * 40);
        if (!table)
            return false;
        for (qsizetype at = 0; at < table->size(); at += 40) {
            const Section section{u32(*table, at + 12), u32(*table, at + 16), u32(*table, at + 20)};
            // A section whose raw data runs past the end means a truncated file.
            if (qint64(section.rawPointer) + section.rawSize > size_)
                return false;
            sections_.append(section);
        }
        return true;
    }

    QFile file_;
    qint64 size_ = 0;
    quint32 resourceRva_ = 0;
    QList<Section> sections_;
};

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
qsizetype align4(qsizetype at) {
    return (at + 3) & ~qsizetype(3);
}

// One node of the version tree: wLength, wValueLength, wType, key, value, children, each part
// aligned to 4 bytes from the start of the block.
struct Node {
    // The positions in a node are offsets from the start of the whole block, not from the node;
    // end is one past its last byte.
    qsizetype end = 0;
    QString key;
    quint16 valueLength = 0;
    qsizetype valueStart = 0;
    qsizetype childrenStart = 0;
};

// Reads the node at `at`, which must end by `limit`. For the usual root the key VS_VERSION_INFO
// starts at 6 and its NUL is at 36, so the value starts at align4(38) = 40; with 52 value bytes
// the children start at 92.
std::optional<Node> parseNode(const QByteArray& block, qsizetype at, qsizetype limit) {
    if (at > limit - 6)
        return std::nullopt;
    const quint16 length = u16(block, at);
    if (length < 6 || length > limit - at)
        return std::nullopt;
    Node node;
    node.end = at + length;
    node.valueLength = u16(block, at + 2);
    const bool text = u16(block, at + 4) == 1;
    qsizetype pos = at + 6;
    for (;; pos += 2) {
        // A key without its NUL inside the node makes the node malformed.
        if (pos > node.end - 2)
            return std::nullopt;
        const quint16 c = u16(block, pos);
        if (c == 0)
            break;
        node.key.append(QChar(c));
    }
    // Padding or a stated value length may reach past the node, so both starts are held to its
    // end; a start equal to end means nothing is there.
    node.valueStart = std::min(align4(pos + 2), node.end);
    // Text nodes give the value length in 16-bit characters, binary ones in bytes.
    const qsizetype valueBytes = text ? qsizetype(node.valueLength) * 2 : node.valueLength;
    node.childrenStart = std::min(align4(node.valueStart + valueBytes), node.end);
    return node;
}

std::optional<Node> findChild(const QByteArray& block, const Node& parent, QStringView key) {
    // Every child is at least 6 bytes long, so this walks forward and ends.
    for (qsizetype at = parent.childrenStart; at < parent.end;) {
        auto child = parseNode(block, at, parent.end);
        // A malformed child ends the search, since its length is needed to find the next sibling.
        if (!child)
            return std::nullopt;
        if (QStringView(child->key).compare(key, Qt::CaseInsensitive) == 0)
            return child;
        at = align4(child->end);
    }
    return std::nullopt;
}

// Empty path parts are skipped, so a leading backslash has no effect and an empty path gives the
// root. The root's own key is not compared.
std::optional<Node> query(const QByteArray& block, QStringView subBlock) {
    auto node = parseNode(block, 0, block.size());
    const auto keys = subBlock.split(u'\\', Qt::SkipEmptyParts);
    for (const QStringView key : keys) {
        if (!node)
            break;
        node = findChild(block, *node, key);
    }
    return node;
}

} // namespace

QByteArray readPeVersionResource(const QString& path) {
    return PeImage(path).versionResource();
}

QList<VersionTranslation> peVersionTranslations(const QByteArray& block) {
    const auto node = query(block, u"\\VarFileInfo\\Translation");
    if (!node)
        return {};
    // The stated length is cut to what the node holds.
    const qsizetype end =
        node->valueStart + std::min<qsizetype>(node->valueLength, node->end - node->valueStart);
    QList<VersionTranslation> pairs;
    // Each pair takes 4 bytes, so a length of 8 gives two pairs and a length of 6 gives one, the
    // odd rest being ignored.
    for (qsizetype at = node->valueStart; at <= end - 4; at += 4)
        pairs.append({u16(block, at), u16(block, at + 2)});
    return pairs;
}

std::optional<QString> peVersionString(const QByteArray& block, const QString& subBlock) {
    const auto node = query(block, subBlock);
    if (!node)
        return std::nullopt;
    QString text;
    // A key that exists without a value gives an empty string, unlike a missing key, which gives
    // nullopt.
    if (node->valueLength == 0)
        return text;
    // Producers disagree on whether wValueLength counts bytes or characters, so read up to the
    // NUL that ends the text, staying inside the node.
    for (qsizetype at = node->valueStart; at <= node->end - 2; at += 2) {
        const quint16 c = u16(block, at);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

} // namespace platform
