// A database file read page by page, as the engine lays it out on disk: its header, its table
// b-tree pages and their cells, the overflow chains of long rows, and the list of free pages. The
// repair reads a damaged file this way, so that a row whose cell is whole is found even when the
// tree above it is not.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db::pages {

// The page size of every file the program makes; taken when the file's header is unreadable.
inline constexpr int ProgramPageSize = 4096;

// Kinds of b-tree page, by their first byte.
enum PageType : unsigned char {
    InteriorIndex = 2,
    InteriorTable = 5,
    LeafIndex = 10,
    LeafTable = 13,
};

// The bytes of a page as they were read from the file: they stay readable as long as a copy of
// them lives, whatever is read after them.
class PageBytes {
public:
    PageBytes() = default;
    const uchar *data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uchar operator[](size_t i) const { return data_[i]; }

private:
    friend class Image;
    PageBytes(std::shared_ptr<const uchar[]> stretch, const uchar *data, size_t size)
        : stretch_(std::move(stretch)), data_(data), size_(size)
    {}
    std::shared_ptr<const uchar[]> stretch_;   // the bytes read with it, which hold it
    const uchar *data_ = nullptr;
    size_t size_ = 0;
};

// A value of a row as stored. Text and blobs point into the page, or into the row's own copy of
// a payload that overflowed its page; they live as long as the row given to a sink.
struct Value {
    enum Type : unsigned char { Null, Integer, Real, Text, Blob } type = Null;
    qint64 integer = 0;
    double real = 0;
    const char *bytes = nullptr;
    int size = 0;
};

struct Row {
    qint64 rowid = 0;
    std::vector<Value> values;
    // The page an index entry's values point into, held as long as the entry.
    PageBytes held;
};

// The text a value holds; empty for a value of another kind.
QString TextOf(const Value &v);

// The file, read through calls that tell a failure (never through a mapping, which would stop
// the process at a sector the disk cannot read). The pages are numbered from 1. A copy reads the
// same file, with a reading of its own (its page size, its bound on values, its count of
// overflow walks, the few pages it keeps at hand): two readers on two threads each read through
// their own copy.
class Image {
public:
    // Throws DbError when the file cannot be opened, of kind ReadError when the disk cannot read
    // its header.
    explicit Image(const QString &nativePath);
    ~Image();
    Image(const Image &other);
    Image &operator=(const Image &) = delete;

    // False when the header does not read as the engine's with the page size used: the list of
    // free pages is unknown then.
    bool HeaderSound() const { return headerSound_; }
    // The page size the header gives, 0 when it gives none; the file is read at the program's
    // until ReadAs says otherwise.
    int DeclaredPageSize() const { return declared_; }
    // Reads the file as pages of `pageSize` bytes from now on.
    void ReadAs(int pageSize);
    int PageSize() const { return pageSize_; }
    int Usable() const { return usable_; }
    quint32 PageCount() const { return pageCount_; }
    // The bytes of a page that are in the file: fewer than the page size for a page that the end
    // of the file cuts, none for a page beyond it. A page the disk cannot read, after trying it
    // again, or one the file no longer holds (cut by another program while it is read), throws
    // DbError of kind ReadError: nothing read is told as it stands then.
    PageBytes Page(quint32 number) const;
    // Where the b-tree header of a page begins: page 1 starts with the file's header.
    static int TreeHeader(quint32 number) { return number == 1 ? 100 : 0; }

    quint32 FreeListHead() const { return freeHead_; }
    // How many free pages the header says the list holds.
    quint32 FreeCount() const { return freeCount_; }
    // The file ends before its last page does, or before the page count its header gives.
    bool Cut() const { return cut_; }

    // The most values a record is read with: a longer one is no row of the program's (and its
    // header is not decoded further).
    int MaxValues() const { return maxValues_; }
    void LimitValues(int count) { maxValues_ = count; }
    // Counts one more walk of an overflow chain through `number`: false once the page was walked
    // too often, so that a file whose cells share their chains is read in time linear in its size.
    bool WalkOverflow(quint32 number) const;

    // The page's kind (PageKind) as some reader of this file read it at this page size, none
    // until one did: the readers of one repair read one file, and a page one of them read in
    // a stretch is not read again by another for its kind alone.
    int KnownKind(quint32 number) const;

    // How many times a reader went on to another page than the one it read last, every reader
    // of the process together, each counted once it is gone: what a reading costs, whatever the
    // system kept in its cache (cell after cell of one page is one read).
    static quint64 PagesRead();
    // The bytes every reader of the process read from the disk, stretches whole.
    static quint64 BytesRead();

private:
    struct File;
    // A stretch of the file read at once, kept at hand for the pages asked for next.
    struct Stretch {
        qint64 start = -1;   // none read
        qint64 length = 0;
        std::shared_ptr<uchar[]> bytes;
        quint64 used = 0;   // when it was last asked for
    };
    // The `length` bytes from `offset`, read unless a stretch at hand holds them.
    PageBytes bytesAt(qint64 offset, qint64 length) const;
    // Reads `length` bytes from `start` into `into`, trying again where the disk refuses; false
    // when it still refuses, or when the file ends before them.
    bool readStretch(Stretch &into, qint64 start, qint64 length) const;
    // Notes the kind of each whole page of a stretch read, for the file's other readers.
    void noteKinds(const Stretch &read) const;

    std::shared_ptr<const File> file_;
    qint64 size_ = 0;
    uchar header_[100] = {};
    bool headerSound_ = false;
    int declared_ = 0;
    int reserved_ = 0;
    int maxValues_ = 2000;
    mutable std::vector<quint8> walks_;
    mutable std::vector<Stretch> atHand_;
    mutable size_t last_ = 0;
    mutable quint64 clock_ = 0;
    mutable quint32 lastRead_ = 0;
    mutable qint64 readEnd_ = 0;   // where the last read from the disk ended
    mutable qint64 run_ = 0;       // the bytes read in a row up to there
    mutable quint64 read_ = 0;
    int pageSize_ = ProgramPageSize;
    int usable_ = ProgramPageSize;
    quint32 pageCount_ = 0;
    quint32 freeHead_ = 0;
    quint32 freeCount_ = 0;
    bool cut_ = false;
    bool sharesKinds_ = false;   // its page size is the one the file's kinds are noted at
};

// The kind of b-tree page `number` is, by the first byte of its header; 0 for a page whose
// header the end of the file cuts (or none beyond it).
uchar PageKind(const Image &image, quint32 number);
// Whether `kind` is one of a b-tree page.
bool IsTreePage(uchar kind);

// Pages that were read as something already: part of a tree, an overflow chain or the free list.
using PagesSeen = std::vector<bool>;

// Marks the pages of the free list. False when the list is broken (its head or one of its trunk
// pages unreadable, a page named twice or already seen, a count other than the header's): pages
// it may hold are then unknown.
bool MarkFreePages(const Image &image, PagesSeen &seen);

// Where the list of free pages cannot be followed from the header: marks every page not seen yet
// that reads as a trunk page of that list (the pages it names, all within the file), and the
// pages it names. A deleted row left on a free page is thus never read as a row.
void MarkFreeLooking(const Image &image, PagesSeen &seen);

// Whether a row found where the page's structure does not point (a cell of a damaged leaf whose
// pointer is lost) belongs to the table the page is read for.
using RowFits = std::function<bool(const Row &)>;

// The rows of one leaf, held for the caller to judge before it takes them: their values point
// into `page`, or for a row whose record overflowed, into `spills`.
struct LeafRows {
    PageBytes page;
    std::vector<Row> rows;                        // in row id order
    std::vector<std::vector<quint32>> overflow;   // the overflow pages of each row
    std::deque<QByteArray> spills;
    int unreadable = 0;   // cells the page holds that gave no row, never more than it can hold
};

// Reads the cells of a table leaf, marking nothing: each cell its page points to and that reads
// whole (its row and any overflow chain through pages not seen yet) is a row. The pointers are
// read while they stay sound when the page's count of cells cannot be; the cells whose row ids
// break the ascending order of the others are not taken as they stand. In a leaf whose pointers
// are damaged, the cells they no longer reach are looked for in the page's cell area, between
// the cells still reached and outside its free blocks; one is taken only when `fits` accepts it
// and its row id lies where a lost pointer stood. Free space is never read as rows. The caller
// marks the overflow pages of the rows it takes.
// `fits` is the one judgement the reader takes, and only for cells no pointer reaches: a cell
// taken spends its gap's room and the search goes on past its bytes, which bounds the search
// (and the overflow chains it walks); every row it gives is still the caller's to judge.
LeafRows ReadLeafRows(const Image &image, quint32 number, const RowFits &fits,
                      const PagesSeen &seen);

// The children of an interior table page, left to right; `sound` turns false when a pointer of
// the page is unreadable (the children it led to are then missing from the list).
std::vector<quint32> InteriorChildren(const Image &image, quint32 number, bool &sound);

// An interior table page: its children left to right and the key after each child but the
// right-most one (the highest row id under that child). `sound` is false when its count of
// cells or one of its pointers does not read: the children are then not all there.
struct Interior {
    std::vector<quint32> children;
    std::vector<qint64> keys;
    bool sound = true;
};
Interior ReadInterior(const Image &image, quint32 number);

// An index page: its cells, each an entry of the index (its key values, then the row id of the
// row it indexes), in the page's order; on an interior page, the child left of each cell, then
// the right-most child.
struct IndexPage {
    bool leaf = false;
    std::vector<int> cells;          // where each cell begins in the page
    std::vector<quint32> children;   // interior pages only: one more than the cells
    bool sound = true;               // every pointer of the page led into its cell area
};

// The index page `number`; none when it is not one (its kind, or a header cut by the end of
// the file).
std::optional<IndexPage> ReadIndexPage(const Image &image, quint32 number);

// What the cell at `offset` of the index page `number` holds.
enum class IndexCell {
    Whole,     // its record reads whole within the page: `entry` holds it
    Spilled,   // its record overflowed the page: an entry too long to be read here
    Damaged,   // it does not read as an entry
};
// An entry's row id is the last value of its record, also given as entry.rowid; its values
// point into its page, which the entry holds (entry.held).
IndexCell ReadIndexEntry(const Image &image, quint32 number, int offset, Row &entry);

}   // namespace platform::db::pages
