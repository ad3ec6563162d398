/*
 * Serialises a SampleSet into the bytes of a SoundFont 2 file, held in memory. Records are
 * appended to one buffer per chunk, and the buffers are then wrapped from the inside out:
 * subchunks, LIST chunks, and finally the RIFF chunk. Headers point to bags and bags point to
 * generators by running index, so the counters must advance in step with the records written. The
 * sample data is laid out first, because the sample headers need the start positions it yields.
 */
#include "synth/Sf2Writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "synth/Rng.h"

namespace {

// Points of silence after every sample, as the format asks, so interpolating players never read past
// the sample into its neighbour.
constexpr std::size_t kGuardPoints = 46;

// Growing byte buffer that writes integers low byte first whatever the host's byte order, as RIFF
// requires: U16(0x1234) appends 34 then 12.
class Bytes {
public:
    void U8(std::uint8_t v) { m_data.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v & 0xFF));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void S16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Tag(const char* fourcc) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(fourcc[i]));
    }
    // A fixed-size, zero-padded name field (20 bytes in the pdta records).
    void Name(const std::string& name, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) U8(i < name.size() && i + 1 < width ? static_cast<std::uint8_t>(name[i]) : 0);
    }
    void Append(const Bytes& other) { m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end()); }
    std::size_t Size() const { return m_data.size(); }
    std::vector<std::uint8_t>& Data() { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

// The stored size leaves out the padding byte that keeps the next chunk on an even offset. A body
// of 3 bytes is stored with size 3 and takes 8 + 3 + 1 = 12 bytes.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out;
    out.Tag(id);
    out.U32(static_cast<std::uint32_t>(body.Size()));
    out.Append(body);
    if (body.Size() % 2 != 0) out.U8(0);
    return out;
}

// The list type counts as part of the body, so the stored size is 4 more than the subchunks take.
Bytes List(const char* type, const Bytes& body) {
    Bytes inner;
    inner.Tag(type);
    inner.Append(body);
    return Chunk("LIST", inner);
}

// Here the padding is part of the text and counts in the size, unlike the one Chunk adds: 12
// characters and the terminator make 13 bytes, so a second zero brings the stored size to 14.
Bytes TextChunk(const char* id, const std::string& text) {
    Bytes body;
    for (char c : text) body.U8(static_cast<std::uint8_t>(c));
    body.U8(0);
    if (body.Size() % 2 != 0) body.U8(0);
    return Chunk(id, body);
}

void CheckName(const std::string& name) {
    if (name.empty() || name.size() > 20) throw std::runtime_error("SoundFont name must have 1 to 20 characters: \"" + name + "\"");
}

// Generators in the order the format requires: key range first, velocity range second, the sample or
// instrument link last.
void WriteZoneGenerators(Bytes& gen, const Zone& zone, Gen link, int linkAmount, std::size_t& count) {
    gen.U16(static_cast<std::uint16_t>(Gen::KeyRange));
    gen.U8(static_cast<std::uint8_t>(zone.keyLo));
    gen.U8(static_cast<std::uint8_t>(zone.keyHi));
    ++count;
    // Velocity ranges are picked out in a pass of their own, so a zone may have had its generators
    // set in any order.
    for (const auto& [op, amount] : zone.generators) {
        if (op == Gen::VelRange) {
            gen.U16(static_cast<std::uint16_t>(op));
            gen.S16(amount);
            ++count;
        }
    }
    for (const auto& [op, amount] : zone.generators) {
        // Key range and link come from the zone's fields and the arguments, so copies in the list
        // are dropped rather than written twice.
        if (op == Gen::VelRange || op == Gen::KeyRange || op == Gen::SampleId || op == Gen::Instrument) continue;
        gen.U16(static_cast<std::uint16_t>(op));
        gen.S16(amount);
        ++count;
    }
    gen.U16(static_cast<std::uint16_t>(link));
    gen.U16(static_cast<std::uint16_t>(linkAmount));
    ++count;
}

}  // namespace

std::vector<std::int16_t> ToPcm16(const Sample& sample, std::uint64_t seed) {
    // The dither depends only on the seed and the sample's name, so repeated builds give identical
    // bytes. WriteSoundFont passes the sample's position as the seed, so reordering samples
    // changes their dither.
    Rng rng = Rng::For(seed, sample.name.c_str());
    std::vector<std::int16_t> out(sample.pcm.size());
    for (std::size_t i = 0; i < sample.pcm.size(); ++i) {
        const double dither = (rng.Uniform() - rng.Uniform());  // triangular, +-1 LSB
        const double v = std::round(static_cast<double>(sample.pcm[i]) * 32767.0 + dither);
        // Dither can push a full-scale value past the range, for example 32767 + 0.6 rounds to
        // 32768, which would not fit the 16-bit result without the clamp.
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    return out;
}

std::vector<std::uint8_t> WriteSoundFont(const SampleSet& set) {
    // INFO
    Bytes info;
    {
        Bytes ifil;
        ifil.U16(2);
        ifil.U16(1);
        info.Append(Chunk("ifil", ifil));
        info.Append(TextChunk("isng", "EMU8000"));
        info.Append(TextChunk("INAM", set.name));
        info.Append(TextChunk("ISFT", "Velora sfgen"));
        if (!set.comment.empty()) info.Append(TextChunk("ICMT", set.comment));
    }

    // sdta: every sample followed by its guard points; remember where each one starts.
    Bytes smpl;
    std::vector<std::uint32_t> starts;
    for (std::size_t i = 0; i < set.samples.size(); ++i) {
        const Sample& s = set.samples[i];
        CheckName(s.name);
        if (s.pcm.size() < 48) throw std::runtime_error("sample too short: " + s.name);
        if (s.looped && (s.loopStart < 8 || s.loopEnd + 8 > s.pcm.size() || s.loopEnd < s.loopStart + 32))
            throw std::runtime_error("sample loop out of bounds: " + s.name);
        // Positions count sample points, not bytes, hence the division by 2. After a first sample
        // of 1000 points the second starts at 1046, guard points included.
        starts.push_back(static_cast<std::uint32_t>(smpl.Size() / 2));
        for (std::int16_t v : ToPcm16(s, i)) smpl.S16(v);
        for (std::size_t g = 0; g < kGuardPoints; ++g) smpl.S16(0);
    }
    Bytes sdta = Chunk("smpl", smpl);

    // pdta
    Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    std::size_t pgenCount = 0, pbagCount = 0, igenCount = 0, ibagCount = 0;

    // Sorts a copy by bank, then program. Instruments keep their order, so each preset's
    // instrumentIndex stays valid.
    std::vector<Preset> presets = set.presets;
    std::sort(presets.begin(), presets.end(),
              [](const Preset& a, const Preset& b) { return a.bank != b.bank ? a.bank < b.bank : a.program < b.program; });
    for (const Preset& p : presets) {
        CheckName(p.name);
        phdr.Name(p.name, 20);
        phdr.U16(static_cast<std::uint16_t>(p.program));
        phdr.U16(static_cast<std::uint16_t>(p.bank));
        phdr.U16(static_cast<std::uint16_t>(pbagCount));
        phdr.U32(0);
        phdr.U32(0);
        phdr.U32(0);
        // The bag stores the generator count before this preset's generators are added, which is
        // the index of its first one.
        pbag.U16(static_cast<std::uint16_t>(pgenCount));
        pbag.U16(0);
        ++pbagCount;
        // Each preset has one zone over all keys with just a key range and an instrument link.
        // Three presets thus start at generators 0, 2 and 4, and the closing bag holds 6.
        Zone whole;
        WriteZoneGenerators(pgen, whole, Gen::Instrument, p.instrumentIndex, pgenCount);
    }
    // Closing record. A reader finds where a preset's bags end from the next header's bag index,
    // so the last real preset needs this one after it. The other tables end the same way.
    phdr.Name("EOP", 20);
    phdr.U16(0);
    phdr.U16(0);
    phdr.U16(static_cast<std::uint16_t>(pbagCount));
    phdr.U32(0);
    phdr.U32(0);
    phdr.U32(0);
    pbag.U16(static_cast<std::uint16_t>(pgenCount));
    pbag.U16(0);
    for (int i = 0; i < 10; ++i) pmod.U8(0);
    pgen.U32(0);

    for (const Instrument& in : set.instruments) {
        CheckName(in.name);
        inst.Name(in.name, 20);
        inst.U16(static_cast<std::uint16_t>(ibagCount));
        // An instrument's zones are written consecutively, so its first bag index and that of the
        // next instrument enclose them all.
        for (const Zone& z : in.zones) {
            ibag.U16(static_cast<std::uint16_t>(igenCount));
            ibag.U16(0);
            ++ibagCount;
            WriteZoneGenerators(igen, z, Gen::SampleId, z.sampleIndex, igenCount);
        }
    }
    inst.Name("EOI", 20);
    inst.U16(static_cast<std::uint16_t>(ibagCount));
    ibag.U16(static_cast<std::uint16_t>(igenCount));
    ibag.U16(0);
    // No modulators are written, so this table, like pmod, consists of its 10-byte closing record
    // alone.
    for (int i = 0; i < 10; ++i) imod.U8(0);
    igen.U32(0);

    for (std::size_t i = 0; i < set.samples.size(); ++i) {
        const Sample& s = set.samples[i];
        const std::uint32_t start = starts[i];
        shdr.Name(s.name, 20);
        // Start, end and loop points are all absolute positions in the shared sample data, so the
        // sample's own offsets are added to its start. The end excludes the guard points.
        shdr.U32(start);
        shdr.U32(start + static_cast<std::uint32_t>(s.pcm.size()));
        // Unlooped samples still carry a well-formed loop inside the sample, as players expect.
        shdr.U32(start + static_cast<std::uint32_t>(s.looped ? s.loopStart : 8));
        shdr.U32(start + static_cast<std::uint32_t>(s.looped ? s.loopEnd : s.pcm.size() - 8));
        shdr.U32(static_cast<std::uint32_t>(s.sampleRate));
        shdr.U8(static_cast<std::uint8_t>(s.rootKey));
        shdr.U8(0);   // pitch correction: pitch is trimmed through the sample rate instead
        shdr.U16(0);  // no linked sample
        shdr.U16(1);  // mono
    }
    shdr.Name("EOS", 20);
    // The 20-byte name and 26 zeros make up the 46 bytes of a sample header.
    for (int i = 0; i < 26; ++i) shdr.U8(0);

    Bytes pdta;
    // The format fixes the order of these nine subchunks, as it does that of the three lists
    // below.
    pdta.Append(Chunk("phdr", phdr));
    pdta.Append(Chunk("pbag", pbag));
    pdta.Append(Chunk("pmod", pmod));
    pdta.Append(Chunk("pgen", pgen));
    pdta.Append(Chunk("inst", inst));
    pdta.Append(Chunk("ibag", ibag));
    pdta.Append(Chunk("imod", imod));
    pdta.Append(Chunk("igen", igen));
    pdta.Append(Chunk("shdr", shdr));

    Bytes body;
    body.Tag("sfbk");
    body.Append(List("INFO", info));
    body.Append(List("sdta", sdta));
    body.Append(List("pdta", pdta));
    Bytes riff = Chunk("RIFF", body);
    // Data returns a reference, so without the move the whole file would be copied on return.
    return std::move(riff.Data());
}
