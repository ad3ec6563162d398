/*
 * Writes stereo float audio to a sound file through libsndfile. Create picks the format from the
 * file name and opens the file, Write interleaves and passes on one block at a time, and Close
 * finishes the file. A failed write is remembered, so Close reports it too.
 */
#include "soundeng/AudioFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace {

// Gives 0 for a missing or unknown extension; "Take.WAV" is lowered to "wav" and matches.
int FormatOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return 0;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "wav")
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (extension == "flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (extension == "ogg")
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return 0;
}

} // namespace

AudioFileWriter::~AudioFileWriter() { Close(); }

bool AudioFileWriter::IsSupportedName(const std::string& path) { return FormatOf(path) != 0; }

std::unique_ptr<AudioFileWriter> AudioFileWriter::Create(const std::string& path, int sampleRate, std::string* error)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = FormatOf(path);
    if (info.format == 0) {
        if (error)
            *error = "unknown sound file type (use .wav, .flac or .ogg): " + path;
        return nullptr;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // No handle exists after a failed open, so the reason is asked for with a null one.
        if (error)
            *error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    // Floats beyond full scale are clipped rather than wrapped when they become integers.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::unique_ptr<AudioFileWriter> writer(new AudioFileWriter);
    writer->m_file = file;
    return writer;
}

bool AudioFileWriter::Write(const float* left, const float* right, int frames)
{
    if (!m_file || frames <= 0)
        return m_file != nullptr;
    // Frame i fills slots 2i and 2i + 1, so 3 frames need 6 floats.
    m_interleaved.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        m_interleaved[static_cast<std::size_t>(i) * 2] = left[i];
        m_interleaved[static_cast<std::size_t>(i) * 2 + 1] = right[i];
    }
    // This call counts frames, not single samples, so a smaller result means a short write.
    if (sf_writef_float(m_file, m_interleaved.data(), frames) != frames)
        m_failed = true;
    return !m_failed;
}

bool AudioFileWriter::Close()
{
    if (!m_file)
        return !m_failed;
    if (sf_close(m_file) != 0)
        m_failed = true;
    // With the handle cleared, the destructor's Close after an explicit one does not close the
    // file twice.
    m_file = nullptr;
    return !m_failed;
}
