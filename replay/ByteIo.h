/*
 * Turns numbers, floats, text and raw bytes into a byte stream and back, whatever the byte order
 * of the machine. No type or field name is stored, so a reader must call the methods that match
 * the writer's, in the same order. Both sides build on two encodings, fixed width and varint.
 * Since a failure sticks and yields zeros or empty text, a caller can read a run of fields and
 * test Ok() once afterwards, before using the values.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace scoop {

// Little-endian fields of the replay file. The writer appends; the reader never reads past
// its span and turns every short or malformed field into a failed read, which stays failed.
class ByteWriter {
public:
    // Keeps a reference: the vector must outlive the writer, and what it already holds stays in
    // front.
    explicit ByteWriter(std::vector<uint8_t>& out) : out(out) {}

    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    void F32(float v) {
        uint32_t bits;
        // The bit pattern is copied, not the value converted, so negative zero comes back exactly.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    // Seven bits a byte, low first; the top bit says another byte follows.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            // The cast drops all but the low eight bits. 300 goes out as 0xAC, 0x02: its low seven
            // bits with the top bit set, then 300 >> 7 = 2.
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    // Small negative numbers stay short: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
    void SignedVarint(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Str(std::string_view s) {
        Varint(s.size());
        Bytes(s.data(), s.size());
    }
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }

private:
    void Fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t>& out;
};

class ByteReader {
public:
    // Borrows the bytes: they must stay in place while this reader or one made by Sub is in use.
    ByteReader(const uint8_t* data, size_t size) : p(data), end(data + size) {}

    bool Ok() const { return ok; }
    // Fail also moves p to the end, so ok is needed here to tell a complete read from a failed
    // one.
    bool AtEnd() const { return ok && p == end; }
    size_t Left() const { return ok ? static_cast<size_t>(end - p) : 0; }
    const uint8_t* Position() const { return p; }

    uint8_t U8() { return static_cast<uint8_t>(Fixed(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
    uint64_t U64() { return Fixed(8); }
    float F32() {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double F64() {
        const uint64_t bits = U64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Need(1)) return 0;
            const uint8_t b = *p++;
            // The tenth byte holds only the 64th bit.
            if (shift == 63 && b > 1) return Fail();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    int64_t SignedVarint() {
        const uint64_t z = Varint();
        // Undoes the zigzag: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    // A length-prefixed text of at most `limit` bytes.
    std::string Str(size_t limit) {
        const uint64_t n = Varint();
        // The limit is tested on the full 64 bits first, so the cast to size_t cannot cut a huge
        // length down to a small one.
        if (n > limit || !Need(static_cast<size_t>(n))) {
            Fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
        p += n;
        return s;
    }
    // The next `n` bytes as a reader of their own.
    ByteReader Sub(size_t n) {
        // A short span fails both this reader and the one returned. A later failure inside a good
        // sub-reader does not reach this one, which already stands past those bytes.
        if (!Need(n)) return ByteReader(nullptr, 0).Failed();
        ByteReader sub(p, n);
        p += n;
        return sub;
    }
    void Skip(size_t n) {
        if (Need(n)) p += n;
    }
    uint64_t Fail() {
        ok = false;
        p = end;
        return 0;
    }

private:
    ByteReader Failed() {
        ok = false;
        return *this;
    }
    bool Need(size_t n) {
        // Compares with the bytes left instead of forming p + n, which could overflow for a huge
        // n.
        if (!ok || static_cast<size_t>(end - p) < n) {
            Fail();
            return false;
        }
        return true;
    }
    uint64_t Fixed(int bytes) {
        if (!Need(static_cast<size_t>(bytes))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
        p += bytes;
        return v;
    }

    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;
};

}  // namespace scoop
