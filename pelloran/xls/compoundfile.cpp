/*
 * Reads and writes a compound file: a container of streams and storages kept in sectors that are
 * chained through a FAT. Parse loads the header, the FAT and the directory through Reader, then
 * walks the directory tree into m_entries, where entry 0 is the root and children are indexes into
 * the same vector. A stream's bytes are either in memory or left in the file as a sector list,
 * which ReadStream follows. SerializeAround lays the whole file out anew from the entries and can
 * leave a gap for one open stream; Serialize is the same without a gap.
 */
#include "pelloran/xls/compoundfile.h"

#include <algorithm>
#include <cstring>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/xlstext.h"

namespace Xls {

namespace {

const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// The markers lie at the top of the 32-bit range, so Chain's bounds test turns down all of them
// but kEndOfChain, which it tests first.
const uint32_t kFreeSect = 0xFFFFFFFF;
const uint32_t kEndOfChain = 0xFFFFFFFE;
const uint32_t kFatSect = 0xFFFFFFFD;
const uint32_t kDifSect = 0xFFFFFFFC;
const uint32_t kNoStream = 0xFFFFFFFF;
// Used for writing only; reading takes the limit from the file's header.
const uint32_t kMiniCutoff = 4096;
const uint32_t kMiniSector = 64;
const uint32_t kSector = 512;  // sector size written

uint16_t Upper(uint16_t c)
{
    // Folds only a to z; other letters compare as they are.
    return (c >= 'a' && c <= 'z') ? uint16_t(c - 32) : c;
}

// The format's order of names in a storage: shorter first, then by upper-cased units.
bool NameLess(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    // Length decides before content, so "Zz" comes before "abc".
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        uint16_t x = Upper(a[i]), y = Upper(b[i]);
        if (x != y) return x < y;
    }
    return false;
}

bool NameEqual(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    // Equality is derived from the order, so sorting and removing duplicates agree: "Book" and
    // "BOOK" are one name.
    return !NameLess(a, b) && !NameLess(b, a);
}

// Reading side: the file's sectors, FAT and chains, each access checked.
class Reader {
public:
    // Keeps a reference to the source, which must outlive the reader. Header has to succeed before
    // Fat, and Fat before a chain is read.
    explicit Reader(const CompoundFile::Source& source) : m_source(source), m_size(source.size) {}

    bool Header()
    {
        if (m_size < 512 || !m_source.read(m_source.context, 0, m_header, 512) ||
            std::memcmp(m_header, kSignature, 8) != 0)
            return false;
        uint16_t shift = LeBytes::U16(m_header + 30);
        uint16_t miniShift = LeBytes::U16(m_header + 32);
        // Sectors are 512 bytes (shift 9) or 4096 (shift 12), and mini sectors must have the 64
        // bytes that kMiniSector assumes.
        if ((shift != 9 && shift != 12) || miniShift != 6) return false;
        m_sectorSize = 1u << shift;
        if (m_size < m_sectorSize) return false;
        // The header takes the first sector's place and is not counted; a partial last sector is.
        // A file of 1500 bytes has 988 behind its header, which makes 2 sectors.
        m_sectorCount = size_t((m_size - m_sectorSize + m_sectorSize - 1) / m_sectorSize);
        m_fatSectors = LeBytes::U32(m_header + 44);
        m_firstDir = LeBytes::U32(m_header + 48);
        m_cutoff = LeBytes::U32(m_header + 56);
        m_firstMiniFat = LeBytes::U32(m_header + 60);
        m_miniFatSectors = LeBytes::U32(m_header + 64);
        m_firstDifat = LeBytes::U32(m_header + 68);
        m_difatSectors = LeBytes::U32(m_header + 72);
        // Limiting both counts to the sectors present also bounds the memory that Fat reserves.
        return m_fatSectors <= m_sectorCount && m_difatSectors <= m_sectorCount;
    }

    // Copies sector `id` (zero-padded where the file ends inside it). False for an id outside the file.
    bool Sector(uint32_t id, std::vector<uint8_t>& out) const
    {
        if (id >= m_sectorCount) return false;
        // Sector 0 starts right behind the header's place, so with 512-byte sectors sector 2
        // starts at 1536.
        uint64_t from = uint64_t(id + 1) * m_sectorSize;
        out.assign(m_sectorSize, 0);
        // An id below the count starts inside the file, so this subtraction does not wrap.
        size_t n = size_t(std::min<uint64_t>(m_sectorSize, m_size - from));
        return m_source.read(m_source.context, from, out.data(), n);
    }

    // Collects the ids of the FAT's own sectors, then joins those sectors into m_fat. The first
    // 109 ids stand in the header, the others in a chain of DIFAT sectors.
    bool Fat()
    {
        std::vector<uint32_t> fatIds;
        for (int i = 0; i < 109 && fatIds.size() < m_fatSectors; ++i) {
            uint32_t id = LeBytes::U32(m_header + 76 + 4 * i);
            if (id == kFreeSect) break;
            fatIds.push_back(id);
        }
        uint32_t difat = m_firstDifat;
        std::vector<uint8_t> sector;
        size_t perSector = m_sectorSize / 4;
        for (uint32_t n = 0; fatIds.size() < m_fatSectors; ++n) {
            // The bound on `n` ends a DIFAT chain that runs in a circle.
            if (n >= m_difatSectors + 1 || difat == kEndOfChain || difat == kFreeSect) break;
            if (!Sector(difat, sector)) return false;
            // The last id of a DIFAT sector is the link to the next one, so a 512-byte sector
            // gives 127 ids, not 128.
            for (size_t i = 0; i + 1 < perSector && fatIds.size() < m_fatSectors; ++i) {
                uint32_t id = LeBytes::U32(&sector[4 * i]);
                if (id == kFreeSect) continue;
                fatIds.push_back(id);
            }
            difat = LeBytes::U32(&sector[4 * (perSector - 1)]);
        }
        // Too few ids means an incomplete FAT, and the file is refused rather than read in part.
        if (fatIds.size() < m_fatSectors) return false;
        m_fat.clear();
        m_fat.reserve(fatIds.size() * perSector);
        for (uint32_t id : fatIds) {
            if (!Sector(id, sector)) return false;
            for (size_t i = 0; i < perSector; ++i) m_fat.push_back(LeBytes::U32(&sector[4 * i]));
        }
        return true;
    }

    // The sectors of the chain that starts at `start`; false on a loop or a link outside the tables.
    bool Chain(uint32_t start, const std::vector<uint32_t>& table, size_t limit, std::vector<uint32_t>& out) const
    {
        out.clear();
        uint32_t id = start;
        while (id != kEndOfChain) {
            // A chain with more links than there are sectors must repeat one, so the length test
            // is what catches loops.
            if (id >= table.size() || id >= limit || out.size() >= limit) return false;
            out.push_back(id);
            id = table[id];
        }
        return true;
    }

    bool ReadChain(uint32_t start, std::vector<uint8_t>& out) const
    {
        std::vector<uint32_t> chain;
        // The result is whole sectors, usually longer than the stream; the caller cuts it to the
        // stream's size.
        if (!Chain(start, m_fat, m_sectorCount, chain)) return false;
        out.clear();
        out.reserve(chain.size() * m_sectorSize);
        std::vector<uint8_t> sector;
        for (uint32_t id : chain) {
            if (!Sector(id, sector)) return false;
            out.insert(out.end(), sector.begin(), sector.end());
        }
        return true;
    }

    const CompoundFile::Source& m_source;
    uint64_t m_size;
    uint8_t m_header[512] = {};
    uint32_t m_sectorSize = 512;
    size_t m_sectorCount = 0;
    uint32_t m_fatSectors = 0, m_firstDir = 0, m_cutoff = 0, m_firstMiniFat = 0, m_miniFatSectors = 0;
    uint32_t m_firstDifat = 0, m_difatSectors = 0;
    std::vector<uint32_t> m_fat;
};

// Does no range check of its own: the caller has to keep offset + n within the buffer, as Sector
// and ReadStream do.
bool ReadMemory(void* context, uint64_t offset, uint8_t* out, size_t n)
{
    std::memcpy(out, static_cast<const uint8_t*>(context) + offset, n);
    return true;
}

// A directory entry as the file stores it. Its links are positions in the file's directory, not
// indexes into m_entries.
struct RawEntry {
    std::vector<uint16_t> name;
    uint8_t type = 0;
    uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    uint8_t clsid[16] = {};
    uint32_t stateBits = 0;
    uint8_t times[16] = {};
    uint32_t start = 0;
    uint64_t size = 0;
};

}  // namespace

CompoundFile::CompoundFile()
{
    // Entry 0 is the root from the start, and the other methods rely on it being there.
    m_entries.resize(1);
    static const uint16_t kRootName[] = {'R', 'o', 'o', 't', ' ', 'E', 'n', 't', 'r', 'y'};
    m_entries[0].name.assign(kRootName, kRootName + 10);
    m_entries[0].type = kRoot;
}

bool CompoundFile::Parse(const uint8_t* bytes, size_t size)
{
    // The cast only fits the pointer into the context; ReadMemory turns it back into a const one.
    Source source = {size, ReadMemory, const_cast<uint8_t*>(bytes)};
    // Nothing is left in the file here, so the bytes need not outlive the call.
    return Parse(source, false);
}

bool CompoundFile::Parse(const Source& source, bool leaveLargeStreams)
{
    *this = CompoundFile();
    // The object was reset first, so a failure further on discards the former content and may
    // leave part of the new tree.
    Reader r(source);
    const uint64_t size = source.size;
    if (!r.Header() || !r.Fat()) return false;
    m_fileSectorSize = r.m_sectorSize;
    bool v3 = r.m_sectorSize == 512;

    std::vector<uint8_t> dir;
    if (!r.ReadChain(r.m_firstDir, dir) || dir.size() < 128) return false;
    std::vector<RawEntry> raw(dir.size() / 128);
    for (size_t i = 0; i < raw.size(); ++i) {
        const uint8_t* e = &dir[128 * i];
        RawEntry& x = raw[i];
        uint16_t nameBytes = LeBytes::U16(e + 64);
        // The stored length is in bytes and includes the terminator: 22 gives 10 units. A length
        // outside 2 to 64 gives an empty name.
        size_t units = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
        for (size_t k = 0; k < units; ++k) x.name.push_back(LeBytes::U16(e + 2 * k));
        x.type = e[66];
        x.left = LeBytes::U32(e + 68);
        x.right = LeBytes::U32(e + 72);
        x.child = LeBytes::U32(e + 76);
        std::memcpy(x.clsid, e + 80, 16);
        x.stateBits = LeBytes::U32(e + 96);
        std::memcpy(x.times, e + 100, 16);
        x.start = LeBytes::U32(e + 116);
        // With 512-byte sectors only the low half of the size is used; the high half is ignored.
        x.size = v3 ? LeBytes::U32(e + 120) : (uint64_t(LeBytes::U32(e + 124)) << 32) | LeBytes::U32(e + 120);
    }
    if (raw[0].type != kRoot) return false;

    // The mini stream (in the root's chain) and the mini FAT.
    std::vector<uint8_t> mini;
    if (raw[0].start != kEndOfChain && raw[0].size > 0) {
        if (!r.ReadChain(raw[0].start, mini) || mini.size() < raw[0].size) return false;
        // Cut to the root's size, so that the count of mini sectors below leaves out the padding
        // of the last sector.
        mini.resize(size_t(raw[0].size));
    }
    std::vector<uint32_t> miniFat;
    if (r.m_miniFatSectors > 0 && r.m_firstMiniFat != kEndOfChain) {
        std::vector<uint8_t> bytesOfMiniFat;
        if (!r.ReadChain(r.m_firstMiniFat, bytesOfMiniFat)) return false;
        for (size_t i = 0; i + 4 <= bytesOfMiniFat.size(); i += 4) miniFat.push_back(LeBytes::U32(&bytesOfMiniFat[i]));
    }

    // Walk the tree from the root; each directory entry is taken once at most.
    std::vector<bool> seen(raw.size(), false);
    // Marking the root makes any link back to it fail.
    seen[0] = true;
    m_entries[0].name = raw[0].name;
    std::memcpy(m_entries[0].clsid, raw[0].clsid, 16);
    m_entries[0].stateBits = raw[0].stateBits;
    std::memcpy(m_entries[0].times, raw[0].times, 16);
    struct Pending {
        // `rawIndex` counts in the file's directory, `parent` in m_entries. An explicit stack is
        // used, so the depth of the file's tree does not use up the call stack.
        uint32_t rawIndex;
        size_t parent;
    };
    std::vector<Pending> stack;
    if (raw[0].child != kNoStream) stack.push_back({raw[0].child, 0});
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        // Each round marks one new entry or fails, so a tree with a circle in it still comes to an
        // end.
        if (p.rawIndex >= raw.size() || seen[p.rawIndex]) return false;
        seen[p.rawIndex] = true;
        const RawEntry& x = raw[p.rawIndex];
        // Left and right are siblings and keep the same parent. They are followed before the type
        // test, so entries linked behind an empty slot are still found.
        if (x.left != kNoStream) stack.push_back({x.left, p.parent});
        if (x.right != kNoStream) stack.push_back({x.right, p.parent});
        if (x.type != kStorage && x.type != kStream) continue;  // empty slots linked by mistake
        Entry e;
        e.name = x.name;
        e.type = x.type;
        std::memcpy(e.clsid, x.clsid, 16);
        e.stateBits = x.stateBits;
        std::memcpy(e.times, x.times, 16);
        if (x.type == kStream && x.size > 0) {
            // Streams below the header's cutoff live in the mini stream and are chained through
            // the mini FAT.
            if (x.size < r.m_cutoff) {
                std::vector<uint32_t> chain;
                // Only whole mini sectors count, which keeps each copy below within `mini`.
                size_t miniCount = mini.size() / kMiniSector;
                if (!r.Chain(x.start, miniFat, miniCount, chain) || chain.size() * kMiniSector < x.size) return false;
                e.data.reserve(size_t(x.size));
                for (uint32_t id : chain) {
                    // The last piece is cut: a stream of 100 bytes takes 64 and then 36.
                    size_t n = std::min<size_t>(kMiniSector, size_t(x.size) - e.data.size());
                    e.data.insert(e.data.end(), mini.begin() + size_t(id) * kMiniSector,
                                  mini.begin() + size_t(id) * kMiniSector + n);
                    // A chain may be longer than its stream needs; the surplus is ignored.
                    if (e.data.size() == x.size) break;
                }
            } else if (leaveLargeStreams) {
                if (x.size > size) return false;
                // Only the sector list is kept, so reading this stream later needs the same file
                // content as a source.
                if (!r.Chain(x.start, r.m_fat, r.m_sectorCount, e.sectors) ||
                    uint64_t(e.sectors.size()) * r.m_sectorSize < x.size)
                    return false;
                e.inFile = true;
                e.fileSize = x.size;
            } else {
                if (x.size > size) return false;
                if (!r.ReadChain(x.start, e.data) || e.data.size() < x.size) return false;
                e.data.resize(size_t(x.size));
            }
        }
        // The entry's place is noted before it is added. Indexes are used because growth of the
        // vector moves the entries.
        size_t index = m_entries.size();
        m_entries.push_back(std::move(e));
        m_entries[p.parent].children.push_back(index);
        if (x.type == kStorage && x.child != kNoStream) stack.push_back({x.child, index});
    }
    return true;
}

bool CompoundFile::ReadStream(const Entry& e, uint8_t* out, size_t count, const Source& source) const
{
    // Reads from the stream's start; a count below its size is allowed, one above it is refused.
    if (count > e.Size()) return false;
    if (!e.inFile) {
        // An empty vector may have a null data pointer, so a copy of nothing is skipped.
        if (count) std::memcpy(out, e.data.data(), count);
        return true;
    }
    // Runs of consecutive sectors are read at once: a stream written here is one run.
    size_t done = 0, k = 0;
    while (done < count) {
        if (k >= e.sectors.size()) return false;
        // For sectors 5, 6, 7, 20 of 512 bytes and a count of 2000, the first read takes 1536
        // bytes and the second 464.
        size_t run = 1;
        while (k + run < e.sectors.size() && e.sectors[k + run] == e.sectors[k] + run) ++run;
        size_t n = std::min<size_t>(count - done, run * size_t(m_fileSectorSize));
        // Uses the sector size of the file as it was read, which may be 4096 and not kSector.
        uint64_t at = (uint64_t(e.sectors[k]) + 1) * m_fileSectorSize;
        if (at + n > source.size || !source.read(source.context, at, out + done, n)) return false;
        done += n;
        k += run;
    }
    return true;
}

bool CompoundFile::MaterializeAll(const Source& source, const Entry* except)
{
    for (Entry& e : m_entries) {
        // SerializeAround takes sizes and bytes from `data`, so every stream still in the file has
        // to be brought into memory before it, except the one to be left out.
        if (!e.inFile || &e == except) continue;
        std::vector<uint8_t> bytes(size_t(e.fileSize));
        // On failure this entry is unchanged, while those before it are already in memory.
        if (!ReadStream(e, bytes.data(), bytes.size(), source)) return false;
        e.data.swap(bytes);
        e.inFile = false;
        e.fileSize = 0;
        // The swap gives the memory back, which clear alone need not do.
        std::vector<uint32_t>().swap(e.sectors);
    }
    return true;
}

// Records that the stream's bytes now lie in a file written by this layout: first sector 10 and
// count 3 become the list 10, 11, 12. Other entries still marked as in the file would hold sector
// numbers of the former layout, so MaterializeAll belongs before the write.
void CompoundFile::LeftInFile(Entry& e, uint64_t size, const Layout& layout)
{
    std::vector<uint8_t>().swap(e.data);
    e.inFile = true;
    e.fileSize = size;
    e.sectors.resize(layout.sectorCount);
    for (uint32_t i = 0; i < layout.sectorCount; ++i) e.sectors[i] = layout.firstSector + i;
    m_fileSectorSize = kSector;  // the file is now as written here
}

// Looks only at the root's direct children. The pointer points into m_entries and is lost when the
// vector grows, as MakeStream may make it do.
CompoundFile::Entry* CompoundFile::FindStream(const std::wstring& name)
{
    std::vector<uint16_t> units = Utf16FromWide(name.data(), name.size());
    for (size_t i : m_entries[0].children) {
        Entry& e = m_entries[i];
        if (e.type == kStream && NameEqual(e.name, units)) return &e;
    }
    return nullptr;
}

CompoundFile::Entry* CompoundFile::MakeStream(const std::wstring& name)
{
    std::vector<uint16_t> units = Utf16FromWide(name.data(), name.size());
    // Refuses names that the directory cannot hold, so the cut to kMaxNameLength in
    // SerializeAround does not touch names made here.
    if (units.empty() || units.size() > kMaxNameLength) return nullptr;
    for (uint16_t c : units)
        if (c == '/' || c == '\\' || c == ':' || c == '!') return nullptr;
    for (size_t i : m_entries[0].children) {
        Entry& e = m_entries[i];
        if (NameEqual(e.name, units)) {
            if (e.type != kStream) return nullptr;  // a storage of that name stays
            // An existing stream is emptied and reused. It keeps the spelling of its name and its
            // place among the children.
            std::vector<uint8_t>().swap(e.data);
            e.inFile = false;
            e.fileSize = 0;
            std::vector<uint32_t>().swap(e.sectors);
            return &e;
        }
    }
    Entry e;
    e.name = units;
    e.type = kStream;
    m_entries.push_back(e);
    m_entries[0].children.push_back(m_entries.size() - 1);
    // Holds until the next entry is added, since that may move the vector.
    return &m_entries.back();
}

namespace {

// Writing side: directory slots in the order written, with the links of a balanced red-black tree.
struct Slot {
    // Points into m_entries, which must not change while slots exist. The links are slot numbers,
    // the numbering the file's directory uses.
    const CompoundFile::Entry* entry;
    uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    uint8_t colour = 1;  // 1 black, 0 red
    uint32_t start = kEndOfChain;
    uint32_t size = 0;
};

// Links sorted[from, to) as a balanced tree; nodes on the deepest, incomplete level are red, all others
// black, so every path has the same number of black nodes. Returns the subtree's root slot.
uint32_t BuildTree(std::vector<Slot>& slots, const std::vector<uint32_t>& sorted, size_t from, size_t to, int depth,
                   int redDepth)
{
    if (from >= to) return kNoStream;
    // The upper middle becomes the root: of four nodes, number 2 with 0 and 1 to its left and 3 to
    // its right.
    size_t mid = from + (to - from) / 2;
    uint32_t node = sorted[mid];
    // A redDepth of -1 matches no level, which leaves the whole tree black.
    slots[node].colour = depth == redDepth ? 0 : 1;
    slots[node].left = BuildTree(slots, sorted, from, mid, depth + 1, redDepth);
    slots[node].right = BuildTree(slots, sorted, mid + 1, to, depth + 1, redDepth);
    return node;
}

int TreeDepth(size_t n)  // levels of a tree built by BuildTree for n nodes
{
    int depth = 0;
    while (n > 0) {
        ++depth;
        // The left part, n / 2 nodes, is never smaller than the right, so following it gives the
        // depth: 5, 2, 1 makes 3 levels.
        n /= 2;
    }
    return depth;
}

}  // namespace

std::vector<uint8_t> CompoundFile::Serialize() const
{
    Layout layout;
    // Without an open stream there is no gap, so `head` is the whole file and `tail` is empty.
    SerializeAround(nullptr, 0, layout);
    return std::move(layout.head);
}

// Works in three steps: number the slots and link the tree, fix all sizes and sector numbers, then
// fill in the bytes. The sectors come in the order FAT, DIFAT, directory, mini FAT, mini stream,
// large streams. For `open` only the size is used; its bytes are the caller's to write between
// `head` and `tail`.
void CompoundFile::SerializeAround(const Entry* open, uint32_t openSize, Layout& layout) const
{
    // Directory slots: the root first, then every entry reachable from it.
    std::vector<Slot> slots;
    std::vector<size_t> slotOfEntry(m_entries.size(), size_t(-1));
    {
        // The list grows while it is walked, so parents come before their children and the root
        // gets slot 0.
        std::vector<size_t> order{0};
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t c : m_entries[order[i]].children)
                if (slotOfEntry[c] == size_t(-1) && c != 0) {
                    // Any value but -1 serves to keep an entry from being listed twice; the real
                    // slot number follows in the next loop.
                    slotOfEntry[c] = 0;  // mark
                    order.push_back(c);
                }
        for (size_t i = 0; i < order.size(); ++i) {
            slotOfEntry[order[i]] = i;
            Slot s;
            s.entry = &m_entries[order[i]];
            slots.push_back(s);
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const Entry& e = *slots[i].entry;
        if (e.children.empty()) continue;
        std::vector<uint32_t> sorted;
        for (size_t c : e.children) sorted.push_back(uint32_t(slotOfEntry[c]));
        std::sort(sorted.begin(), sorted.end(),
                  [&](uint32_t a, uint32_t b) { return NameLess(slots[a].entry->name, slots[b].entry->name); });
        // A search tree needs distinct names, so of siblings with equal names only one is linked.
        sorted.erase(std::unique(sorted.begin(), sorted.end(),
                                 [&](uint32_t a, uint32_t b) {
                                     return NameEqual(slots[a].entry->name, slots[b].entry->name);
                                 }),
                     sorted.end());
        int depth = TreeDepth(sorted.size());
        // A tree is full when n + 1 is a power of two: 7 gives 8 & 7 = 0, while 5 gives 6 & 5 = 4.
        // A full tree needs no red level.
        bool perfect = ((sorted.size() + 1) & sorted.size()) == 0;
        slots[i].child = BuildTree(slots, sorted, 0, sorted.size(), 1, perfect ? -1 : depth);
    }
    slots[0].colour = 1;

    // Sizes: small streams go to the mini stream, the others to sectors of their own.
    uint32_t miniSectors = 0, streamSectors = 0;
    for (Slot& s : slots) {
        if (s.entry->type != kStream) continue;
        s.size = s.entry == open ? openSize : uint32_t(s.entry->data.size());
        if (s.size == 0) continue;
        // A stream of 100 bytes takes 2 mini sectors; one of 5000 takes 10 sectors of its own.
        if (s.size < kMiniCutoff)
            miniSectors += (s.size + kMiniSector - 1) / kMiniSector;
        else
            streamSectors += (s.size + kSector - 1) / kSector;
    }
    // A sector holds four directory entries, so five slots need two sectors.
    uint32_t dirSectors = uint32_t((slots.size() * 128 + kSector - 1) / kSector);
    uint32_t miniFatSectors = (miniSectors * 4 + kSector - 1) / kSector;
    uint32_t miniStreamBytes = miniSectors * kMiniSector;
    uint32_t miniStreamSectors = (miniStreamBytes + kSector - 1) / kSector;
    uint32_t dataSectors = dirSectors + miniFatSectors + miniStreamSectors + streamSectors;
    uint32_t fatSectors = 0, difatSectors = 0;
    // The FAT also has to cover its own sectors and those of the DIFAT, so the counts are raised
    // until they hold still. For 128 data sectors the first round gives 1 FAT sector, the total of
    // 129 then asks for 2, and 130 still fits 2.
    for (;;) {
        uint32_t total = dataSectors + fatSectors + difatSectors;
        uint32_t needFat = (total + 127) / 128;
        // The header lists 109 FAT sectors and each DIFAT sector 127 more, so the 110th brings in
        // the first DIFAT sector.
        uint32_t needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fatSectors && needDifat == difatSectors) break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    uint32_t totalSectors = dataSectors + fatSectors + difatSectors;

    std::vector<uint32_t> fat(size_t(fatSectors) * 128, kFreeSect);
    uint32_t next = 0;
    auto chain = [&](uint32_t count) {  // allocates `count` consecutive sectors as one chain
        // Three sectors from 10 on get the links 11, 12 and end of chain. A count of zero takes no
        // sector and returns the end marker.
        uint32_t first = count ? next : kEndOfChain;
        for (uint32_t i = 0; i < count; ++i) fat[next + i] = i + 1 < count ? next + i + 1 : kEndOfChain;
        next += count;
        return first;
    };
    uint32_t firstFat = next;
    // FAT and DIFAT sectors are not chained in the FAT; each just carries its marker. Sector
    // numbers follow from the order of these steps, so the two must come before the chains.
    for (uint32_t i = 0; i < fatSectors; ++i) fat[next++] = kFatSect;
    uint32_t firstDifat = difatSectors ? next : kEndOfChain;
    for (uint32_t i = 0; i < difatSectors; ++i) fat[next++] = kDifSect;
    uint32_t firstDir = chain(dirSectors);
    uint32_t firstMiniFat = chain(miniFatSectors);
    uint32_t miniStart = chain(miniStreamSectors);

    // Every stream's place: small ones in the mini stream, the others in consecutive sectors.
    std::vector<uint32_t> miniFat(size_t(miniFatSectors) * 128, kFreeSect);
    uint32_t nextMini = 0;
    // Puts the gap behind the last sector for now, so everything belongs to `head` unless an open
    // stream moves it.
    layout.firstSector = totalSectors;
    layout.sectorCount = 0;
    for (Slot& s : slots) {
        if (s.entry->type != kStream || s.size == 0) continue;
        if (s.size < kMiniCutoff) {
            uint32_t count = (s.size + kMiniSector - 1) / kMiniSector;
            s.start = nextMini;
            for (uint32_t i = 0; i < count; ++i) miniFat[nextMini + i] = i + 1 < count ? nextMini + i + 1 : kEndOfChain;
            nextMini += count;
        } else {
            uint32_t count = (s.size + kSector - 1) / kSector;
            s.start = chain(count);
            // Only here does a gap arise, so an open stream needs an openSize of at least
            // kMiniCutoff.
            if (s.entry == open) {
                layout.firstSector = s.start;
                layout.sectorCount = count;
            }
        }
    }

    // The file's bytes, but for the left-out stream's sectors: those in front of them in `head` (with
    // the header), those behind in `tail`.
    const uint32_t openEnd = layout.firstSector + layout.sectorCount;
    // One sector more than the number in front of the gap, for the header.
    layout.head.assign(size_t(layout.firstSector + 1) * kSector, 0);
    layout.tail.assign(size_t(totalSectors - openEnd) * kSector, 0);
    // With a gap of sectors 10 to 14, sector 9 is at 5120 in `head` and sector 16 at 512 in
    // `tail`. A pointer may be used across consecutive sectors, because each block lies wholly on
    // one side of the gap. Ids inside the gap must not be asked for.
    auto sectorAt = [&](uint32_t id) {
        return id < layout.firstSector ? &layout.head[size_t(id + 1) * kSector]
                                       : &layout.tail[size_t(id - openEnd) * kSector];
    };
    std::vector<uint8_t> mini(size_t(miniStreamSectors) * kSector, 0);
    for (const Slot& s : slots) {
        if (s.entry->type != kStream || s.size == 0 || s.entry == open) continue;
        const std::vector<uint8_t>& d = s.entry->data;
        if (s.size < kMiniCutoff)
            std::memcpy(&mini[size_t(s.start) * kMiniSector], d.data(), d.size());
        else
            std::memcpy(sectorAt(s.start), d.data(), d.size());  // consecutive sectors
    }
    // The root's entry is where a reader finds the mini stream, so its start and size are filled
    // in here and not by the loop over streams.
    slots[0].start = miniSectors ? miniStart : kEndOfChain;
    slots[0].size = miniStreamBytes;
    if (miniStreamSectors) std::memcpy(sectorAt(miniStart), mini.data(), mini.size());
    for (uint32_t i = 0; i < miniFatSectors * 128; ++i)
        LeBytes::Write(sectorAt(firstMiniFat), miniFat[i], 4 * size_t(i));

    // Directory.
    uint8_t* dir = sectorAt(firstDir);
    // The directory's last sector is filled up with unused entries. Their type stays zero, and
    // their links must say "none", since zero would point to the root.
    for (size_t i = 0; i < size_t(dirSectors) * 4; ++i) {
        uint8_t* e = dir + 128 * i;
        if (i >= slots.size()) {
            LeBytes::Write(e, kNoStream, 68);
            LeBytes::Write(e, kNoStream, 72);
            LeBytes::Write(e, kNoStream, 76);
            continue;
        }
        const Slot& s = slots[i];
        size_t units = std::min<size_t>(s.entry->name.size(), kMaxNameLength);
        for (size_t k = 0; k < units; ++k) LeBytes::Write(e, s.entry->name[k], 2 * k);
        // The length counts the terminator: a name of 4 units gives 10.
        LeBytes::Write(e, uint16_t(2 * (units + 1)), 64);
        e[66] = s.entry->type;
        e[67] = s.colour;
        LeBytes::Write(e, s.left, 68);
        LeBytes::Write(e, s.right, 72);
        LeBytes::Write(e, s.child, 76);
        std::memcpy(e + 80, s.entry->clsid, 16);
        LeBytes::Write(e, s.entry->stateBits, 96);
        // A stream's times stay zero in the output, even if the file it came from had some.
        if (s.entry->type != kStream) std::memcpy(e + 100, s.entry->times, 16);
        // A storage has no sectors of its own, so its start is zero and not the end marker.
        LeBytes::Write(e, s.entry->type == kStorage ? 0u : s.start, 116);
        LeBytes::Write(e, s.size, 120);
    }

    // FAT, DIFAT and header.
    for (uint32_t i = 0; i < fatSectors * 128; ++i) LeBytes::Write(sectorAt(firstFat), fat[i], 4 * size_t(i));
    // The header was zeroed with `head`, so fields not set below stay zero.
    uint8_t* h = layout.head.data();
    std::memcpy(h, kSignature, 8);
    LeBytes::Write(h, uint16_t(0x003E), 24);
    LeBytes::Write(h, uint16_t(3), 26);
    LeBytes::Write(h, uint16_t(0xFFFE), 28);
    // The shifts 9 and 6 stand for the 512-byte sectors and 64-byte mini sectors used above;
    // Header checks both on reading.
    LeBytes::Write(h, uint16_t(9), 30);
    LeBytes::Write(h, uint16_t(6), 32);
    LeBytes::Write(h, fatSectors, 44);
    LeBytes::Write(h, firstDir, 48);
    LeBytes::Write(h, kMiniCutoff, 56);
    LeBytes::Write(h, miniFatSectors ? firstMiniFat : kEndOfChain, 60);
    LeBytes::Write(h, miniFatSectors, 64);
    LeBytes::Write(h, firstDifat, 68);
    LeBytes::Write(h, difatSectors, 72);
    // The FAT's sectors are consecutive, so their ids are simply counted up. Unused places get the
    // free marker, at which Fat stops reading the header's list.
    for (uint32_t i = 0; i < 109; ++i) LeBytes::Write(h, i < fatSectors ? firstFat + i : kFreeSect, 76 + 4 * size_t(i));
    for (uint32_t d = 0; d < difatSectors; ++d) {
        uint8_t* s = sectorAt(firstDifat + d);
        for (uint32_t i = 0; i < 127; ++i) {
            // Goes on where the header's list ends: the second DIFAT sector starts with FAT sector
            // 109 + 127 = 236.
            uint32_t k = 109 + d * 127 + i;
            LeBytes::Write(s, k < fatSectors ? firstFat + k : kFreeSect, 4 * size_t(i));
        }
        // The last four bytes of the sector, behind its 127 ids, link to the next DIFAT sector or
        // end the chain.
        LeBytes::Write(s, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain, 508);
    }
}

}  // namespace Xls
