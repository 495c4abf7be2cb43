// The sound synthesizer, run as the build runs it: every WAV it writes must be a valid 16-bit mono PCM
// file of the right length and level, the tune must loop without a click, the output must not change
// between runs, and a bad command line must fail with a message.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_content.hpp"

namespace {

// The build directory is a string literal set by the build, so the two parts join at compile time.
const std::string kSynth = TARROWBY_BINARY_DIR "/tarrowby_synth";

// The defaults describe a run that never started, so a failed popen reads as a failure and not as
// exit code 0.
struct RunResult {
    bool exited = false;
    int code = -1;
    std::string output;
};

/// Runs the synthesizer with `args` (already quoted), capturing stdout and stderr together.
RunResult RunSynth(const std::string& args) {
    RunResult r;
    // The shell merges stderr into stdout, so the tests find a message whichever stream it was
    // printed to.
    FILE* pipe = popen(("'" + kSynth + "' " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 256> chunk{};
    // A line longer than 255 characters arrives in pieces and is joined again here. Reading to the
    // end before pclose keeps the child from blocking on a full pipe.
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
        r.output += chunk.data();
    }
    // pclose waits for the child and returns a wait status, not an exit code. WEXITSTATUS means
    // something only when WIFEXITED holds, hence the -1 otherwise.
    const int status = pclose(pipe);
    r.exited = WIFEXITED(status);
    r.code = r.exited ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened gives an empty string, which ParseWav then reports as "not a
// RIFF/WAVE file".
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// When error is set, samples is empty, but the format fields may already be filled in.
struct Wav {
    std::string error;  // empty when the file parsed
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads four bytes, lowest first: 22 56 00 00 (hex) gives 0x5622, or 22050. The casts to unsigned
// char keep bytes from 0x80 up from spreading their sign over the higher bits. The caller must
// make sure that at + 3 lies inside b.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

/// Parses a RIFF/WAVE file chunk by chunk, as a strict player would.
Wav ParseWav(const std::string& b) {
    Wav w;
    // The size is tested first, so the tag comparisons and the size field at offset 4 stay inside
    // the string.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        w.error = "not a RIFF/WAVE file";
        return w;
    }
    // The stored size leaves out the first 8 bytes, so a 244-byte file must say 236. Cut-off files
    // and stray bytes at the end both fail here.
    if (U32(b, 4) != b.size() - 8) {
        w.error = "RIFF size does not match the file size";
        return w;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // This must come before the body is read: the fmt fields and the samples below rely on the
        // whole chunk being present.
        if (body + size > b.size()) {
            w.error = "chunk " + id + " runs past the end";
            return w;
        }
        // A fmt chunk shorter than 16 bytes is skipped like an unknown one, so the data chunk
        // after it fails with "data before fmt".
        if (id == "fmt " && size >= 16) {
            w.format = U16(b, body);
            w.channels = U16(b, body + 2);
            w.rate = static_cast<int>(U32(b, body + 4));
            w.bits = U16(b, body + 14);
            // Both values repeat what the other fields say: 22050 Hz, 1 channel and 16 bits must
            // give 44100 bytes a second and blocks of 2 bytes.
            const std::uint32_t byteRate = U32(b, body + 8);
            const int blockAlign = U16(b, body + 12);
            if (byteRate != static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8) ||
                blockAlign != w.channels * w.bits / 8) {
                w.error = "inconsistent byte rate or block align";
                return w;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                w.error = "data before fmt";
                return w;
            }
            // Samples are read as 16-bit whatever bits says, so callers check that field
            // themselves. An odd last byte is ignored.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                w.samples.push_back(static_cast<std::int16_t>(U16(b, body + i)));
            }
            return w;
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte: a 5-byte
        // body moves on by 6.
        at = body + size + (size & 1);
    }
    w.error = "no data chunk";
    return w;
}

// The floor turns digital silence into -180 dB instead of minus infinity. A level of 0.5 gives
// about -6 dB.
double Db(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-9));
}

// Widening to int before abs matters for -32768, whose positive value does not fit in 16 bits; it
// gives exactly 1.0. An empty vector gives 0.
double Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak / 32768.0;
}

// The range is cut at the end of the samples, and an empty range gives 0 instead of dividing by
// zero.
double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    const std::size_t to = std::min(s.size(), from + count);
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

/// The synthesizer's output, rendered once for the whole suite.
class SynthOutput : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The folder must exist before the run, which uses its path. The "sounds" folder inside it
        // is left for the synthesizer to create.
        dir_ = new testsupport::TempDir();
        run_ = new RunResult(RunSynth("'" + dir_->path() + "/sounds'"));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete dir_;
    }
    // A fatal failure in SetUp skips the test's body, so a failed run shows its own output instead
    // of a string of parse errors.
    void SetUp() override {
        ASSERT_TRUE(run_->exited && run_->code == 0) << "synthesizer failed: " << run_->output;
    }
    static Wav Load(const std::string& file) {
        return ParseWav(ReadBytes(std::filesystem::path(dir_->path()) / "sounds" / file));
    }
    static std::string Dir() { return dir_->path() + "/sounds"; }

    // Shared by the tests of the suite, which only read them. Deleting dir_ in the teardown also
    // removes the rendered files.
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline RunResult* run_ = nullptr;
};

TEST_F(SynthOutput, EverySoundIsPcmOfTheRightLengthAndLevel) {
    struct Case {
        const char* file;
        double minSeconds;
        double maxSeconds;
        double minPeakDb;
        double maxPeakDb;
    };
    // effects peak near -3 dBFS; the music sits lower, near -6 dBFS, under them, and the clock's tick
    // lower still, near -12 dBFS
    const std::array<Case, 9> cases{{
        {"dig.wav", 1.4, 1.8, -4.5, -1.5},
        {"gold.wav", 0.5, 0.7, -4.5, -1.5},
        {"coin.wav", 0.1, 0.2, -4.5, -1.5},
        {"coins.wav", 0.8, 1.0, -4.5, -1.5},
        {"chime.wav", 0.7, 0.9, -4.5, -1.5},
        {"click.wav", 0.04, 0.08, -4.5, -1.5},
        {"refuse.wav", 0.25, 0.35, -4.5, -1.5},
        {"tick.wav", 0.03, 0.07, -13.5, -10.5},
        {"music.wav", 24.0, 32.0, -7.0, -5.0},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Wav w = Load(c.file);
        // A fatal failure leaves the whole test, so the files after a broken one are not checked
        // in that run.
        ASSERT_EQ(w.error, "");
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        // With one channel, the sample count over the rate is the length: 33075 samples last 1.5
        // s.
        const double seconds = static_cast<double>(w.samples.size()) / 22050.0;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        const double peak = Peak(w.samples);
        EXPECT_GE(Db(peak), c.minPeakDb);
        EXPECT_LE(Db(peak), c.maxPeakDb) << "too hot, or clipping";
        // A single spike in a silent file would pass the peak check, so the level over the whole
        // file is tested too.
        EXPECT_GT(Db(Rms(w.samples, 0, w.samples.size())), -35.0) << "nearly silent";
        // The limit of 330 is about 1% of full scale. The music is left out because its end runs
        // into its start, which has its own test.
        if (std::string(c.file) != "music.wav") {
            // an effect that stops mid-wave clicks when it ends
            EXPECT_LT(std::abs(w.samples.back()), 330) << "ends abruptly";
            EXPECT_LT(std::abs(w.samples.front()), 330) << "starts abruptly";
        }
    }
}

TEST_F(SynthOutput, DigSoundIsThreeOrFourBlows) {
    const Wav w = Load("dig.wav");
    ASSERT_EQ(w.error, "");
    // count onsets: 10 ms windows whose level jumps above half the loudest after being quiet
    const std::size_t window = 220;
    std::vector<double> level;
    for (std::size_t at = 0; at + window <= w.samples.size(); at += window) {
        level.push_back(Rms(w.samples, at, window));
    }
    const double loudest = *std::max_element(level.begin(), level.end());
    int blows = 0;
    // Two thresholds keep one wavering blow from counting twice. With levels 1.0, 0.4, 0.6, 0.05,
    // 0.7 the first counts, 0.6 does not because the level never fell below 0.1, and 0.7 counts
    // after the quiet 0.05: two blows.
    bool quiet = true;
    for (double l : level) {
        if (quiet && l > 0.5 * loudest) {
            ++blows;
            quiet = false;
        } else if (l < 0.1 * loudest) {
            quiet = true;
        }
    }
    EXPECT_GE(blows, 3);
    EXPECT_LE(blows, 4);
}

TEST_F(SynthOutput, MusicLoopsWithoutAClick) {
    const Wav w = Load("music.wav");
    ASSERT_EQ(w.error, "");
    ASSERT_GT(w.samples.size(), 22050u);
    const auto& s = w.samples;
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) {
        steps.push_back(std::abs(s[i] - s[i - 1]));
    }
    // The median is used so that a few steep steps cannot loosen the limit. nth_element reorders
    // steps, which is harmless as the checks below read s.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                     steps.end());
    const int typicalStep = steps[steps.size() / 2];
    // This is the step the listener hears when the last sample is followed by the first.
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, typicalStep) << "the loop point jumps by " << seam << ", a typical step is "
                                 << typicalStep;
    // the loop point sits on a zero crossing: both ends next to zero, the last sample rising into the first
    EXPECT_LE(std::abs(s.front()), typicalStep) << "starts at " << s.front();
    EXPECT_LE(std::abs(s.back()), typicalStep) << "ends at " << s.back();
    EXPECT_LE(s.back(), s.front()) << "the wave falls back at the loop point";
    EXPECT_GE(static_cast<double>(s.size()) / 22050.0, 30.0) << "a loop of at least 30 s";
    // and no jump in loudness either: what rings at the end goes on at the start
    const double endLevel = Rms(s, s.size() - 1103, 1103);
    // 1103 samples are about 50 ms. The factor of 3 either way allows roughly 9.5 dB between the
    // two ends.
    const double startLevel = Rms(s, 0, 1103);
    EXPECT_GT(startLevel, endLevel / 3.0);
    EXPECT_LT(startLevel, endLevel * 3.0);
}

TEST_F(SynthOutput, SameBuildWritesTheSameFiles) {
    testsupport::TempDir again;
    const RunResult second = RunSynth("'" + again.path() + "'");
    ASSERT_TRUE(second.exited && second.code == 0) << second.output;
    int compared = 0;
    // Files are paired by name because the iteration order is unspecified. One missing from the
    // second run reads as empty and so differs.
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        ++compared;
        EXPECT_EQ(ReadBytes(entry.path()),
                  ReadBytes(std::filesystem::path(again.path()) / entry.path().filename()))
            << entry.path().filename() << " changed between runs";
    }
    // Without this count, an empty folder would pass with nothing compared.
    EXPECT_EQ(compared, 9);
}

TEST(Synth, BadCommandLineFailsWithAMessage) {
    testsupport::TempDir dir;
    // A plain file already holds the name that the third case asks for as its output folder.
    dir.Write("taken", "a file where the output folder should go");
    struct Case {
        std::string args;
        std::string says;
    };
    const std::array<Case, 3> cases{{
        {"", "usage"},
        {"one two", "usage"},
        {"'" + dir.path() + "/taken'", "cannot create directory"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = RunSynth(c.args);
        // A crash gives code -1, which would pass the non-zero check below, so a normal exit is
        // required first.
        ASSERT_TRUE(r.exited) << "crashed: " << r.output;
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // the file in the way is left as it was
    EXPECT_EQ(ReadBytes(std::filesystem::path(dir.path()) / "taken"),
              "a file where the output folder should go");
}

}  // namespace
