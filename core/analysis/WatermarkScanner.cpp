#include "analysis/WatermarkScanner.h"

#include "analysis/WatermarkCrc.h"
#include "app/Bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

// The scan keeps the audio of one large window in memory, with the least significant bits of its
// samples packed 64 to a word, once as read and once descrambled. Descrambling is a pure function of
// the bits as read, so each word is descrambled once, whatever way the scan moves over the data; the
// scan's steps then look only at the packed bits, and copy a block's bytes only to check its CRC.
static_assert(std::endian::native == std::endian::little, "samples are read as little-endian words");

namespace korvel {
namespace {

constexpr size_t WINDOW_WORDS = 4096; // 262144 samples, at least 256 KiB of audio per read
constexpr size_t WINDOW_SAMPLES = WINDOW_WORDS * 64;

uint64_t tagBits() {
    uint64_t bits = 0;
    std::memcpy(&bits, WATERMARK_TAG.data(), sizeof bits);
    return bits;
}

// The bits 64 samples before the data begins, as the descrambler's starting register holds them:
// its bit k is the bit received k + 1 samples earlier.
constexpr uint64_t seedHistory() {
    uint64_t word = 0;
    for (unsigned k = 0; k < 32; ++k)
        if (WATERMARK_SCRAMBLER_SEED >> k & 1)
            word |= uint64_t{1} << (63 - k);
    return word;
}

uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, sizeof v);
}

constexpr uint64_t LOW_BITS_8 = 0x0101010101010101ull;
constexpr uint64_t LOW_BITS_16 = 0x0001000100010001ull;

// Bit j of the index moved to bit 0 of byte j (8-bit samples) or of 16-bit word j (16-bit samples).
template <size_t N> constexpr std::array<uint64_t, N> spreadTable(unsigned step) {
    std::array<uint64_t, N> table{};
    for (size_t v = 0; v < N; ++v)
        for (unsigned j = 0; (size_t{1} << j) < N; ++j)
            if (v >> j & 1)
                table[v] |= uint64_t{1} << (step * j);
    return table;
}
constexpr auto SPREAD_8 = spreadTable<256>(8);
constexpr auto SPREAD_4 = spreadTable<16>(16);

// The least significant bits of 64 complete samples starting at p.
uint64_t gatherWord(const uint8_t* p, uint32_t stride) {
    uint64_t word = 0;
    if (stride == 1) {
        // Bits 0, 8, ..., 56 of eight bytes land in bits 56-63 with one multiplication (no two
        // partial products meet, so nothing carries into them); bits 0, 16, 32, 48 likewise in 48-51.
        for (unsigned i = 0; i < 8; ++i) {
            const uint64_t x = load64(p + 8 * i) & LOW_BITS_8;
            word |= (x * 0x0102040810204080ull >> 56) << (8 * i);
        }
    } else if (stride == 2) {
        for (unsigned i = 0; i < 16; ++i) {
            const uint64_t x = load64(p + 8 * i) & LOW_BITS_16;
            word |= (x * 0x0001000200040008ull >> 48 & 0xF) << (4 * i);
        }
    } else {
        for (unsigned i = 0; i < 64; ++i)
            word |= uint64_t{p[stride * i] & 1u} << i;
    }
    return word;
}

// The descrambled bits of one word, from its received bits and those of the word before.
uint64_t descramble(uint64_t received, uint64_t before) {
    constexpr unsigned A = WATERMARK_SCRAMBLER_TAP_A, B = WATERMARK_SCRAMBLER_TAP_B;
    return received ^ (received << A | before >> (64 - A)) ^ (received << B | before >> (64 - B));
}

class SampleWindow {
public:
    SampleWindow(AudioSource& source, uint32_t stride, uint32_t dataSize)
        : source_(source), stride_(stride), dataSize_(dataSize), bytes_(WINDOW_SAMPLES * stride),
          received_(WINDOW_WORDS + 2), plain_(WINDOW_WORDS + 2) {}

    // Makes the samples from first up to the data byte end available; false when the data ends first.
    bool ensure(uint64_t first, uint64_t end) {
        if (end <= firstByte() + byteCount_)
            return true;
        slideTo(first & ~uint64_t{63});
        const size_t before = byteCount_;
        while (firstByte() + byteCount_ < end) {
            const uint64_t room =
                std::min<uint64_t>(bytes_.size() - byteCount_, dataSize_ - (firstByte() + byteCount_));
            if (room == 0)
                break;
            const size_t n = source_.read(bytes_.data() + byteCount_, room);
            if (n == 0)
                break;
            byteCount_ += n;
        }
        if (byteCount_ != before)
            extract();
        return end <= firstByte() + byteCount_;
    }

    // 64 descrambled bits from sample on; bit 0 is that sample's.
    uint64_t bits(uint64_t sample) const {
        const uint64_t at = sample - first_;
        const size_t w = at >> 6;
        const unsigned offset = at & 63;
        return offset == 0 ? plain_[w] : plain_[w] >> offset | plain_[w + 1] << (64 - offset);
    }

    // The first sample in [from, to) where the sync pattern starts, or to.
    uint64_t findSync(uint64_t from, uint64_t to) const {
        for (uint64_t base = (from - first_) & ~uint64_t{63}; first_ + base < to; base += 64) {
            uint64_t hits = syncHits(base >> 6);
            if (first_ + base < from)
                hits &= ~uint64_t{0} << (from - first_ - base);
            if (hits != 0) {
                const uint64_t found = first_ + base + std::countr_zero(hits);
                return std::min(found, to);
            }
        }
        return to;
    }

    const uint8_t* bytesOf(uint64_t sample) const { return bytes_.data() + (sample - first_) * stride_; }

private:
    uint64_t firstByte() const { return first_ * stride_; }

    // Bit i set where the sync pattern starts at sample i of word w.
    uint64_t syncHits(size_t w) const {
        const uint64_t a = plain_[w], b = plain_[w + 1];
        uint64_t hits = ~a;
        for (unsigned j = 1; j < 7; ++j)
            hits &= a >> j | b << (64 - j);
        return hits & ~(a >> 7 | b << 57);
    }

    // Forgets the samples before first (a multiple of 64).
    void slideTo(uint64_t first) {
        if (first <= first_)
            return;
        const size_t words = std::min<uint64_t>((first - first_) >> 6, wordsKnown());
        if (words == 0)
            return;
        history_ = received_[words - 1];
        const size_t dropBytes = words * 64 * stride_;
        std::memmove(bytes_.data(), bytes_.data() + dropBytes, byteCount_ - dropBytes);
        byteCount_ -= dropBytes;
        std::copy(received_.begin() + words, received_.end(), received_.begin());
        std::copy(plain_.begin() + words, plain_.end(), plain_.begin());
        first_ += words * 64;
        samplesDone_ -= words * 64;
    }

    size_t wordsKnown() const { return (byteCount_ / stride_) >> 6; }

    // Packs and descrambles the bits of the samples read since the last call. A last word that was
    // only partly read is redone when the rest of it arrives.
    void extract() {
        const size_t samples = byteCount_ / stride_;
        for (size_t w = samplesDone_ >> 6; w * 64 < samples; ++w) {
            uint64_t word;
            if ((w + 1) * 64 <= samples) {
                word = gatherWord(bytes_.data() + w * 64 * stride_, stride_);
            } else {
                word = 0;
                for (size_t i = w * 64; i < samples; ++i)
                    word |= uint64_t{bytes_[i * stride_] & 1u} << (i & 63);
            }
            received_[w] = word;
            plain_[w] = descramble(word, w == 0 ? history_ : received_[w - 1]);
        }
        samplesDone_ = samples;
    }

    AudioSource& source_;
    const uint32_t stride_;
    const uint64_t dataSize_;
    std::vector<uint8_t> bytes_;
    std::vector<uint64_t> received_;
    std::vector<uint64_t> plain_;
    uint64_t first_ = 0;               // the sample at bytes_[0], a multiple of 64
    size_t byteCount_ = 0;             // bytes of bytes_ read
    size_t samplesDone_ = 0;           // samples whose bits are packed
    uint64_t history_ = seedHistory(); // received bits of the 64 samples before first_
};

class Scanner {
public:
    Scanner(AudioSource& source, uint32_t stride, uint32_t dataSize, WatermarkScanResult& result,
            std::atomic<uint32_t>& processed)
        : window_(source, stride, dataSize), stride_(stride), dataSize_(dataSize),
          blockSize_(watermarkBlockSize(stride)), samplesPerBlock_(blockSize_ / stride), result_(result),
          progress_(processed), block_(blockSize_) {}

    void run(const std::function<bool()>& cancelled) {
        uint64_t first = 0;   // the block's first sample
        uint32_t carried = 0; // bytes of the block already read in an earlier step
        for (;;) {
            if (cancelled())
                return;
            const uint32_t n = blockSize_ - carried;
            if (uint64_t{processed_} + n > dataSize_) {
                if (inRun_)
                    closeRun();
                setProcessed(dataSize_);
                return;
            }
            if (!window_.ensure(first, first * stride_ + blockSize_))
                return;
            if (window_.bits(first) % 256 == WATERMARK_SYNC) {
                if (takeBlock(first)) {
                    setProcessed(processed_ + n);
                    carried = 0;
                    first += samplesPerBlock_;
                    continue;
                }
                if (inRun_) {
                    closeRun();
                    inRun_ = false;
                }
            }
            // The last 8 samples always stay: a sync pattern may start among them.
            const uint64_t next =
                window_.findSync(first + 1, first + samplesPerBlock_ - WATERMARK_SYNC_SAMPLES);
            carried = blockSize_ - static_cast<uint32_t>(next - first) * stride_;
            setProcessed(processed_ + n);
            first = next;
        }
    }

private:
    // A block whose sync matched: true when it is valid, after opening or closing runs for it.
    bool takeBlock(uint64_t first) {
        // The tag decides as much as the CRC and costs far less, so it goes first.
        if (window_.bits(first + WATERMARK_PAYLOAD_FIRST + 8 * WATERMARK_TAG_OFFSET) != tagBits())
            return false;
        const uint16_t check = static_cast<uint16_t>(window_.bits(first + WATERMARK_CHECK_FIRST));
        if (blockCrc(first) != check)
            return false;

        auto payloadField = [&](uint32_t offset) {
            return window_.bits(first + WATERMARK_PAYLOAD_FIRST + 8 * offset);
        };
        const auto counter = static_cast<uint32_t>(payloadField(WATERMARK_COUNTER_OFFSET));
        if (!inRun_) {
            openRun(first);
        } else if (counter != prevCounter_ + 1) {
            closeRun();
            openRun(first);
        }
        prevCounter_ = counter;
        return true;
    }

    // The CRC of the block's bytes with every sample's bit descrambled and the check bits cleared.
    uint16_t blockCrc(uint64_t first) {
        std::memcpy(block_.data(), window_.bytesOf(first), blockSize_);
        for (uint32_t base = 0; base < samplesPerBlock_; base += 64) {
            uint64_t bits = window_.bits(first + base);
            if (base <= WATERMARK_CHECK_FIRST && WATERMARK_CHECK_FIRST < base + 64)
                bits &= ~(((uint64_t{1} << WATERMARK_CHECK_SAMPLES) - 1) << (WATERMARK_CHECK_FIRST - base));
            placeBits(block_.data() + base * stride_, bits);
        }
        return crc16Xmodem(block_.data(), blockSize_);
    }

    // Puts 64 bits into the least significant bits of 64 samples at p.
    void placeBits(uint8_t* p, uint64_t bits) const {
        if (stride_ == 1) {
            for (unsigned i = 0; i < 8; ++i, bits >>= 8)
                store64(p + 8 * i, (load64(p + 8 * i) & ~LOW_BITS_8) | SPREAD_8[bits & 0xFF]);
        } else if (stride_ == 2) {
            for (unsigned i = 0; i < 16; ++i, bits >>= 4)
                store64(p + 8 * i, (load64(p + 8 * i) & ~LOW_BITS_16) | SPREAD_4[bits & 0xF]);
        } else {
            for (unsigned i = 0; i < 64; ++i)
                p[3 * i] = static_cast<uint8_t>((p[3 * i] & 0xFE) | (bits >> i & 1));
        }
    }

    void openRun(uint64_t first) {
        if (result_.runCount < WATERMARK_MAX_RUNS) {
            WatermarkRun& run = result_.runs[result_.runCount];
            const uint64_t payload = first + WATERMARK_PAYLOAD_FIRST;
            run.begin = run.end = processed_;
            run.time = static_cast<uint32_t>(window_.bits(payload + 8 * WATERMARK_TIME_OFFSET));
            run.number = static_cast<uint16_t>(window_.bits(payload + 8 * WATERMARK_NUMBER_OFFSET));
            const uint64_t tag = window_.bits(payload + 8 * WATERMARK_TAG_OFFSET);
            std::memcpy(run.tag.data(), &tag, run.tag.size());
        }
        inRun_ = true;
    }

    void closeRun() {
        if (result_.runCount < WATERMARK_MAX_RUNS) {
            result_.runs[result_.runCount].end = processed_;
            ++result_.runCount;
        }
    }

    void setProcessed(uint32_t value) {
        processed_ = value;
        progress_.store(value, std::memory_order_relaxed);
    }

    SampleWindow window_;
    const uint32_t stride_;
    const uint32_t dataSize_;
    const uint32_t blockSize_;
    const uint32_t samplesPerBlock_;
    WatermarkScanResult& result_;
    std::atomic<uint32_t>& progress_;
    std::vector<uint8_t> block_;
    uint32_t processed_ = 0;
    bool inRun_ = false;
    uint32_t prevCounter_ = 0;
};

} // namespace

void scanWatermarks(AudioSource& source, uint32_t stride, uint32_t dataSize, WatermarkScanResult& result,
                    std::atomic<uint32_t>& processed, const std::function<bool()>& cancelled) {
    result = {};
    processed.store(0);
    Scanner(source, stride, dataSize, result, processed).run(cancelled);
}

} // namespace korvel
