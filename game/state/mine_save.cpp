/*
 * Turns a mine in progress into a flat string of bytes and back. Encode appends the fields through
 * Writer with no names or tags between them, so Decode has to ask Reader for the same types in the
 * same order. Reader holds on to its first error and gives zeros or empty values from then on,
 * which lets Decode run straight down the fields and judge the outcome at the end. Decode fills a
 * local save and moves it to the caller only when the checks have passed, so a refused record
 * leaves the caller's save as it was.
 */
#include "game/state/mine_save.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace game {
namespace {

// An array of single characters has no closing zero, so sizeof gives exactly the four bytes that
// open a record.
constexpr char kMagic[4] = {'T', 'B', 'M', 'S'};
/// No mine has more cells than this (the grid's own limit), nor more of any list than cells.
constexpr uint32_t kMaxCells = 250'000;
// Comes to 501,000 marks, so a list of marks never takes more than 62,625 bytes.
constexpr uint32_t kMaxMarks = 2 * kMaxCells + 1000;  // blocks: every cell plus the floor row
// Applied on reading: a text longer than 65,536 bytes makes Decode refuse the record.
constexpr uint32_t kMaxText = 64 * 1024;
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxTime = 1.0e7f;
/// No dig takes longer than this (the slowest block with the starting pick takes seconds).
constexpr float kMaxDigSeconds = 3600.0f;

/// Little-endian, fixed-width fields: the same bytes on every phone and in the browser.
class Writer {
  public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Shifting takes the bytes by value, lowest first, whatever order the machine keeps in memory:
    // 0x01020304 goes out as 04 03 02 01.
    void U32(uint32_t v) {
        for (int n = 0; n < 4; ++n)
            U8(static_cast<uint8_t>(v >> (8 * n)));
    }
    void U64(uint64_t v) {
        for (int n = 0; n < 8; ++n)
            U8(static_cast<uint8_t>(v >> (8 * n)));
    }
    // The cast keeps the bit pattern, so -1 travels as FF FF FF FF and Reader::I32 casts it back.
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    // The bit pattern itself is stored, so a value comes back exactly as it was, with no rounding
    // on the way through text.
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void F64(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    // The length goes first, so the text needs no terminator and may hold zero bytes.
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        out_ += s;
    }
    void Vec3(const engine::Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    // Packs eight marks to a byte, the first in the lowest bit, after the count. The marks 1, 0,
    // 1, 1 become the count 4 and the byte 0x0D.
    void Marks(const std::vector<bool>& marks) {
        U32(static_cast<uint32_t>(marks.size()));
        uint8_t byte = 0;
        for (size_t n = 0; n < marks.size(); ++n) {
            if (marks[n])
                byte |= static_cast<uint8_t>(1u << (n % 8));
            // A byte goes out when it is full or when the marks end: ten marks take two bytes, and
            // an empty list writes nothing but its count.
            if (n % 8 == 7 || n + 1 == marks.size()) {
                U8(byte);
                byte = 0;
            }
        }
    }
    void Raw(const char* bytes, size_t n) { out_.append(bytes, n); }
    // Moves the buffer out, so the writer is spent after this call.
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

/// Reads what Writer wrote; the first field that runs past the end or out of its range stops every later
/// read and keeps the reason.
class Reader {
  public:
    // The reader keeps a view and no copy, so the bytes must outlive it.
    explicit Reader(std::string_view in) : in_(in) {}
    // The empty reason stands for "no error", so Fail has to be given a text that is not empty.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool AtEnd() const { return pos_ == in_.size(); }
    void Fail(const std::string& why) {
        if (error_.empty())
            error_ = why;
    }

    // Checks that n bytes are left but does not move pos_; the caller advances it after a true
    // answer. After an earlier failure it refuses even when the bytes are there, which is what
    // stops the later reads.
    bool Take(size_t n, const char* what) {
        if (!ok())
            return false;
        // pos_ never passes the size, so the subtraction cannot wrap, while pos_ + n could for a
        // very large n.
        if (in_.size() - pos_ < n) {
            Fail(std::string("cut short in ") + what + " (" + std::to_string(in_.size()) + " bytes)");
            return false;
        }
        return true;
    }
    uint8_t U8(const char* what) {
        if (!Take(1, what))
            return 0;
        return static_cast<uint8_t>(in_[pos_++]);
    }
    uint32_t U32(const char* what) {
        if (!Take(4, what))
            return 0;
        uint32_t v = 0;
        // Where char is signed, a byte such as 0x80 would widen to a negative number and set all
        // the bits above it; the inner cast to uint8_t prevents that.
        for (int n = 0; n < 4; ++n)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(in_[pos_++])) << (8 * n);
        return v;
    }
    uint64_t U64(const char* what) {
        if (!Take(8, what))
            return 0;
        uint64_t v = 0;
        for (int n = 0; n < 8; ++n)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_++])) << (8 * n);
        return v;
    }
    // An out-of-range value is still returned, so callers go by ok() and not by the result.
    int32_t I32(const char* what, int32_t min, int32_t max) {
        const auto v = static_cast<int32_t>(U32(what));
        if (ok() && (v < min || v > max))
            Fail(std::string(what) + " out of range (" + std::to_string(v) + ")");
        return v;
    }
    bool Bool(const char* what) {
        const uint8_t v = U8(what);
        if (ok() && v > 1)
            Fail(std::string(what) + " is not a yes or no (" + std::to_string(v) + ")");
        return v == 1;
    }
    float F32(const char* what, float limit) {
        const uint32_t bits = U32(what);
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        // The limit bounds the magnitude and lets both signs through; a field that must not be
        // negative gets its own test in Decode, as the dig time does.
        if (ok() && !(std::isfinite(v) && std::fabs(v) <= limit))
            Fail(std::string(what) + " out of range");
        return v;
    }
    double F64(const char* what, double min, double max) {
        const uint64_t bits = U64(what);
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        if (ok() && !(std::isfinite(v) && v >= min && v <= max))
            Fail(std::string(what) + " out of range");
        return v;
    }
    std::string Text(const char* what) {
        const uint32_t n = U32(what);
        // The length is judged before anything is copied, so a damaged prefix cannot ask for a
        // huge string; after this failure Take refuses as well.
        if (ok() && n > kMaxText)
            Fail(std::string(what) + " too long");
        if (!Take(n, what))
            return {};
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    engine::Vector3 Vec3(const char* what) {
        engine::Vector3 v;
        // Three separate statements fix the order x, y, z, which the stored bytes rely on.
        v.x = F32(what, kMaxCoordinate);
        v.y = F32(what, kMaxCoordinate);
        v.z = F32(what, kMaxCoordinate);
        return v;
    }
    // Gives 0 once the reader has failed, so a caller that loops or allocates by the result does
    // nothing on bad input.
    uint32_t Count(const char* what, uint32_t max) {
        const uint32_t n = U32(what);
        if (ok() && n > max)
            Fail(std::string(what) + ": " + std::to_string(n) + " is more than a mine can hold");
        return ok() ? n : 0;
    }
    std::vector<bool> Marks(const char* what, uint32_t expected) {
        const uint32_t n = Count(what, kMaxMarks);
        // The expected number was read earlier in the same record; the list must match it exactly,
        // neither shorter nor longer.
        if (ok() && n != expected)
            Fail(std::string(what) + ": " + std::to_string(n) + " marks for " + std::to_string(expected));
        std::vector<bool> marks;
        // Rounds up to whole bytes: 10 marks need (10 + 7) / 8 = 2. If the count was refused
        // above, Take refuses too and the list stays empty.
        if (!Take((static_cast<size_t>(n) + 7) / 8, what))
            return marks;
        marks.resize(n);
        // Mirrors Writer::Marks: mark 10 is bit 2 of the second byte, as 10 / 8 is 1 and 10 % 8 is
        // 2.
        for (uint32_t i = 0; i < n; ++i)
            marks[i] = (static_cast<uint8_t>(in_[pos_ + i / 8]) >> (i % 8)) & 1u;
        pos_ += (static_cast<size_t>(n) + 7) / 8;
        return marks;
    }

  private:
    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;
};

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The order of this list is the stored order, and ReadCounters has to follow it field by field.
void WriteCounters(Writer& w, const Manager::Counters& c) {
    for (int32_t v : {c.playerGold, c.ladders, c.playerEnergy, c.backpackCapacity, c.bank, c.bootsMultiplayer,
                      c.fogDestroyerSizeMultiplayer, c.miningPickMultiplayer, c.backpackCoinPriceMultiplayer,
                      c.bootsCoinPriceMultimpayer, c.lampCoinPriceMultiplayer,
                      c.miningPickCoinPriceMultiplayer, c.ticketPrice})
        w.I32(v);
}

Manager::Counters ReadCounters(Reader& r) {
    // What a mine can reach: nothing below 0 (energy is checked before it is spent), levels from their
    // start values up.
    Manager::Counters c;
    c.playerGold = r.I32("gold", 0, kIntMax);
    c.ladders = r.I32("ladders", 0, kIntMax);
    c.playerEnergy = r.I32("energy", 0, kIntMax);
    c.backpackCapacity = r.I32("backpack", 0, kIntMax);
    c.bank = r.I32("coins", 0, kIntMax);
    c.bootsMultiplayer = r.I32("boots level", 0, kIntMax);
    c.fogDestroyerSizeMultiplayer = r.I32("lamp level", 1, 100'000);
    c.miningPickMultiplayer = r.I32("pick level", 0, kIntMax);
    c.backpackCoinPriceMultiplayer = r.I32("backpack price", 1, kIntMax);
    c.bootsCoinPriceMultimpayer = r.I32("boots price", 1, kIntMax);
    c.lampCoinPriceMultiplayer = r.I32("lamp price", 1, kIntMax);
    c.miningPickCoinPriceMultiplayer = r.I32("pick price", 1, kIntMax);
    c.ticketPrice = r.I32("ticket price", 0, kIntMax);
    // Gold is stored ahead of the capacity, so the two can be compared only here: 12 gold with
    // room for 10 is refused.
    if (r.ok() && c.playerGold > c.backpackCapacity)
        r.Fail("gold out of range (more than the backpack holds)");
    return c;
}

// Stores the count and leaves the fields of an item to the callback, which writes to the same
// writer. An empty list is just a count of 0.
template <typename T, typename F>
void WriteList(Writer& w, const std::vector<T>& items, F&& each) {
    w.U32(static_cast<uint32_t>(items.size()));
    for (const T& item : items)
        each(item);
}

template <typename T, typename F>
std::vector<T> ReadList(Reader& r, const char* what, F&& each) {
    const uint32_t n = r.Count(what, kMaxCells);
    std::vector<T> items;
    // The test of ok() ends the loop at the first bad item; without it a short record that claims
    // 250,000 items would append that many made of zeros.
    for (uint32_t i = 0; i < n && r.ok(); ++i)
        items.push_back(each());
    return items;
}

}  // namespace

// A field added, moved or retyped here needs the same change in Decode and a new kFormat, or
// records already stored would be read with their fields shifted.
std::string MineSave::Encode() const {
    Writer w;
    w.Raw(kMagic, sizeof kMagic);
    w.U32(kFormat);
    w.I32(mine);
    w.Text(scene);
    w.I32(gridSizeX);
    w.I32(gridSizeY);
    w.U64(layout);
    // The counts go ahead of the marks because Decode holds the length of each list of marks
    // against them.
    w.U32(blockCount);
    w.U32(fogCount);
    w.U32(serial);
    w.Text(buildRandom);
    w.Text(random);
    WriteCounters(w, counters);
    w.F32(timeLeft);
    w.Bool(ticketPaid);
    w.F64(countdownElapsed);
    w.F64(stepPhase);
    w.Bool(bankClicked);
    w.Bool(shopClicked);
    w.Bool(wozClicked);
    w.Vec3(miner);
    w.F32(minerFacing);
    w.Vec3(camera);
    w.Bool(cameraApproachX);
    w.Bool(cameraApproachY);
    w.F32(travelDestination.x);
    w.F32(travelDestination.y);
    w.Marks(blocksGone);
    w.Marks(fogGone);
    auto point = [&](const Point& p) {
        w.F32(p.x);
        w.F32(p.y);
    };
    WriteList(w, ladders, point);
    WriteList(w, markers, point);
    WriteList(w, footprints, [&](const Print& p) {
        w.F32(p.x);
        w.F32(p.y);
        w.F32(p.rotation);
    });
    // Kept apart from the list, so a route with no steps left differs from no route.
    w.Bool(hasPath);
    WriteList(w, path, [&](const Step& s) {
        w.I32(s.x);
        w.I32(s.y);
        w.Bool(s.walkable);
        w.I32(s.movementPenalty);
        w.Vec3(s.worldPosition);
    });
    WriteList(w, clouds, point);
    w.Bool(dig.underWay);
    w.Bool(dig.settling);
    w.U32(dig.block);
    w.F32(dig.digTime);
    w.F64(dig.left);
    // Decode reads these flags back by position alone, so both lists must keep the same order.
    for (bool flag :
         {dig.ladderAfter, dig.ladderNow, dig.ladderBeforeLadder, dig.ladderUpEmpty, dig.blockingLeftRight})
        w.Bool(flag);
    WriteList(w, waitingNodes, [&](const WaitingNode& n) {
        w.U32(n.cell);
        w.Bool(n.walkable);
        w.I32(n.movementPenalty);
    });
    w.Bool(minerRunning);
    w.Bool(minerDigging);
    w.Text(minerState);
    w.F32(minerStateTime);
    return w.Take();
}

bool MineSave::Decode(std::string_view bytes, MineSave& out, std::string& error) {
    Reader r(bytes);
    // Tested on the raw bytes, so foreign data gets its own message. The size comes first because
    // memcmp reads four bytes.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a saved mine (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    // Take only confirms the length; the U8 calls below move the reader past the four bytes.
    r.Take(sizeof kMagic, "header");
    for (size_t n = 0; n < sizeof kMagic; ++n)
        r.U8("header");
    const uint32_t format = r.U32("format");
    // Judged before any other field, since the meaning of the rest depends on it. A record that
    // ends inside the number skips this branch and is reported as cut short at the end.
    if (r.ok() && format != kFormat) {
        error = "written in format " + std::to_string(format) + ", this game reads format " +
                std::to_string(kFormat);
        return false;
    }
    MineSave s;
    s.mine = r.I32("mine number", 1, 100'000);
    s.scene = r.Text("scene");
    s.gridSizeX = r.I32("grid width", 1, static_cast<int32_t>(kMaxCells));
    s.gridSizeY = r.I32("grid height", 1, static_cast<int32_t>(kMaxCells));
    // Each side may reach 250,000 by itself, and the product of two such sides, 62,500,000,000,
    // does not fit in 32 bits, so it is widened first.
    if (r.ok() && static_cast<int64_t>(s.gridSizeX) * s.gridSizeY > kMaxCells)
        r.Fail("grid size out of range");
    s.layout = r.U64("layout");
    s.blockCount = r.Count("block count", kMaxMarks);
    s.fogCount = r.Count("fog count", kMaxCells);
    s.serial = r.U32("serial");
    s.buildRandom = r.Text("build random state");
    s.random = r.Text("random state");
    s.counters = ReadCounters(r);
    s.timeLeft = r.F32("time left", kMaxTime);
    // F32 bounds only the magnitude; this narrows the low side and still admits a clock up to one
    // second below zero.
    if (r.ok() && s.timeLeft < -1.0f)
        r.Fail("time left out of range");
    s.ticketPaid = r.Bool("ticket paid");
    s.countdownElapsed = r.F64("countdown phase", 0.0, 1.0);
    s.stepPhase = r.F64("step phase", 0.0, 1.0);
    s.bankClicked = r.Bool("bank flag");
    s.shopClicked = r.Bool("shop flag");
    s.wozClicked = r.Bool("carriage flag");
    s.miner = r.Vec3("miner");
    s.minerFacing = r.F32("miner facing", 1.0f);
    s.camera = r.Vec3("camera");
    s.cameraApproachX = r.Bool("camera approach");
    s.cameraApproachY = r.Bool("camera approach");
    s.travelDestination.x = r.F32("destination", kMaxCoordinate);
    s.travelDestination.y = r.F32("destination", kMaxCoordinate);
    s.blocksGone = r.Marks("blocks", s.blockCount);
    s.fogGone = r.Marks("fog", s.fogCount);
    // Braces evaluate their values from left to right, so x is read before y; the arguments of an
    // ordinary call would have no such fixed order.
    auto point = [&]() {
        return Point{r.F32("position", kMaxCoordinate), r.F32("position", kMaxCoordinate)};
    };
    s.ladders = ReadList<Point>(r, "ladders", point);
    s.markers = ReadList<Point>(r, "markers", point);
    s.footprints = ReadList<Print>(r, "footprints", [&]() {
        Print p;
        p.x = r.F32("footprint", kMaxCoordinate);
        p.y = r.F32("footprint", kMaxCoordinate);
        p.rotation = r.F32("footprint", 360.0f);
        return p;
    });
    s.hasPath = r.Bool("route");
    s.path = ReadList<Step>(r, "route", [&]() {
        Step step;
        // The bounds come from the grid size read above: a grid 20 cells wide admits 0 to 19.
        step.x = r.I32("route cell", 0, s.gridSizeX - 1);
        step.y = r.I32("route cell", 0, s.gridSizeY - 1);
        step.walkable = r.Bool("route cell");
        step.movementPenalty = r.I32("route penalty", 0, kIntMax);
        step.worldPosition = r.Vec3("route cell");
        return step;
    });
    s.clouds = ReadList<Point>(r, "clouds", point);
    s.dig.underWay = r.Bool("dig");
    s.dig.settling = r.Bool("dig");
    s.dig.block = r.U32("dig block");
    // The block must still stand while it is being dug. In the settling pause it is already out,
    // so its mark is no longer a reason to refuse. The size tests come before the mark is looked
    // up, which keeps the index in range.
    if (r.ok() && s.dig.underWay && !s.dig.settling &&
        (s.dig.block >= s.blockCount || s.dig.block >= s.blocksGone.size() || s.blocksGone[s.dig.block]))
        r.Fail("dig block out of range (no block of the mine, or one dug already)");
    s.dig.digTime = r.F32("dig time", kMaxDigSeconds);
    s.dig.left = r.F64("dig time left", 0.0, kMaxDigSeconds);
    if (r.ok() && s.dig.digTime < 0.0f)
        r.Fail("dig time out of range");
    for (bool* flag : {&s.dig.ladderAfter, &s.dig.ladderNow, &s.dig.ladderBeforeLadder, &s.dig.ladderUpEmpty,
                       &s.dig.blockingLeftRight})
        *flag = r.Bool("dig plan");
    // This line runs even after a failure, when the sizes may be negative or too large. Negative
    // ones count as 0, and the product is unsigned, so it can wrap but not overflow as a signed
    // one would. In an accepted record it is at most 250,000.
    const uint32_t cells =
        static_cast<uint32_t>(std::max(s.gridSizeX, 0)) * static_cast<uint32_t>(std::max(s.gridSizeY, 0));
    s.waitingNodes = ReadList<WaitingNode>(r, "waiting nodes", [&]() {
        WaitingNode n;
        n.cell = r.U32("waiting node");
        // A grid of 20 by 10 admits the indices 0 to 199.
        if (r.ok() && n.cell >= cells)
            r.Fail("waiting node off the grid");
        n.walkable = r.Bool("waiting node");
        n.movementPenalty = r.I32("waiting node penalty", 0, kIntMax);
        return n;
    });
    s.minerRunning = r.Bool("miner animation");
    s.minerDigging = r.Bool("miner animation");
    s.minerState = r.Text("miner animation");
    s.minerStateTime = r.F32("miner animation time", kMaxTime);
    if (r.ok() && s.minerStateTime < 0.0f)
        r.Fail("miner animation time out of range");
    // A record has to be used up to its last byte; anything left over means the bytes do not
    // follow this layout.
    if (r.ok() && !r.AtEnd())
        r.Fail("unexpected bytes after the end");
    if (r.ok()) {
        // The miner stands on the field (or on its surface), never far outside it.
        const float x = s.miner.x, y = s.miner.y;
        // For a grid 20 wide and 30 high, x may run from -1 to 20 and y from -2 to 32.
        if (x < -1.0f || y < -2.0f || x > static_cast<float>(s.gridSizeX) ||
            y > static_cast<float>(s.gridSizeY) + 2.0f)
            r.Fail("miner out of range");
        // F32 let through everything from -1 to 1; only the two ends are a facing, so 0 or 0.5 is
        // refused here.
        if (s.minerFacing != 1.0f && s.minerFacing != -1.0f)
            r.Fail("miner facing out of range");
    }
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    out = std::move(s);
    return true;
}

}  // namespace game
